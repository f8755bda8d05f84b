#include "alib/CsvTable.h"

#include <gtest/gtest.h>

#include "alib/Console.h"

namespace {

using alib::CsvTable;
using alib::CsvTextRows;
using nlohmann::json;

TEST(CsvTableText, RowsAndCells) {
  struct Case {
    const char* what;
    const char* text;
    CsvTextRows rows;
  };
  const std::vector<Case> cases = {
      {"quoted middle cell with comma and doubled quote", "a,\"b,\"\"c\",d", {{"a", "b,\"c", "d"}}},
      {"row beginning with a comma", ",x", {{"", "x"}}},
      {"row ending with a comma, last line without break", "a,b\nc,", {{"a", "b"}, {"c", ""}}},
      {"two commas", "a,,b", {{"a", "", "b"}}},
      {"lone LF rows", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"CR LF rows", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"quoted cell spans a line break", "\"x\ny\",z\nw", {{"x\ny", "z"}, {"w"}}},
      {"quoted cell keeps CR LF", "\"x\r\ny\"", {{"x\r\ny"}}},
      {"empty line is a row without cells", "a\n\nb", {{"a"}, {}, {"b"}}},
      {"final break adds no row", "a\n", {{"a"}}},
      {"spaces belong to the cell", " a , b ", {{" a ", " b "}}},
      {"quote inside an unquoted cell is text", "a\"b,c", {{"a\"b", "c"}}},
      {"lone CR is text", "a\rb", {{"a\rb"}}},
      {"empty quoted cell", "\"\",x", {{"", "x"}}},
      {"text after a closing quote stays in the cell", "\"a\"b,c", {{"ab", "c"}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    std::optional<CsvTextRows> rows = CsvTable::stringToArray(c.text);
    ASSERT_TRUE(rows) << c.what;
    EXPECT_EQ(*rows, c.rows) << c.what;
  }
}

TEST(CsvTableText, UnclosedQuoteIsInvalidColonEnd) {
  std::string error;
  EXPECT_FALSE(CsvTable::stringToArray("a,\"b,c\nd", &error));
  EXPECT_EQ(error, "InvalidColonEnd");
}

TEST(CsvTableNew, FailuresWriteOneLineAndGiveNoTable) {
  struct Case {
    const char* what;
    const char* text;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"unclosed quote", "id:int\n\"12", "CsvTable.New is fail to call:InvalidColonEnd"},
      {"unknown type with a data row", "id:float\n1", "CsvTable.New is fail to call:UnknownFiledType"},
      {"header without colon", "id\n1", "CsvTable.New is fail to call:UnknownFiledType"},
      {"letters in an int column", "id:int\nabc",
       "CsvTable.New is fail to call:cell 'abc' of int column 'id'"},
      {"letters in a 0x column", "m:0x\nxyz", "CsvTable.New is fail to call:cell 'xyz' of 0x column 'm'"},
      {"row longer than the header", "a:int\n1,2", "CsvTable.New is fail to call:data row 1 has 2 cells"},
  };
  for (const Case& c : cases) {
    alib::ConsoleCapture console;
    EXPECT_FALSE(CsvTable::New(c.text)) << c.what;
    ASSERT_EQ(console.lines().size(), 1u) << c.what;
    EXPECT_TRUE(console.has(c.line)) << c.what << ": " << console.lines()[0];
  }
}

TEST(CsvTableNew, HeaderOnlyAndEmptyTextBuild) {
  std::optional<CsvTable> headerOnly = CsvTable::New("id:float,name:string");
  ASSERT_TRUE(headerOnly);
  EXPECT_EQ(headerOnly->head.size(), 2u);
  EXPECT_EQ(headerOnly->head[0].type, "float");
  EXPECT_TRUE(headerOnly->body.empty());
  std::optional<CsvTable> empty = CsvTable::New("");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->head.empty());
  EXPECT_TRUE(empty->body.empty());
}

TEST(CsvTableNew, HeaderNameStopsAtFirstColonTypeAtSecond) {
  std::optional<CsvTable> t = CsvTable::New("id:int:extra,n:string\n1,x");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->head[0].name, "id");
  EXPECT_EQ(t->head[0].type, "int");
}

TEST(CsvTableNew, CellConversionByColumnType) {
  struct Case {
    const char* type;
    const char* cell;  // written into the file as it stands
    json value;        // what body holds; null for absent
  };
  const std::vector<Case> cases = {
      {"int", "-2.5", -3},
      {"int", "", 0},
      {"int", "42", 42},
      {"number", "abc", json()},
      {"number", "", 0},
      {"number", "1.25", 1.25},
      {"0b", "101", 5},
      {"0b", "", 0},
      {"0x", "ff", 255},
      {"0x", "0x1F", 31},
      {"string", "", ""},
      {"string", " hi ", " hi "},
      {"array", "\"1,2\"", "[1,2]"},
      {"array", "", "[]"},
      {"object", "\"\"\"a\"\":1\"", "{\"a\":1}"},
      {"object", "", "{}"},
      {"strings", "\"en,en-us\"", "[\"en\",\"en-us\"]"},
      {"strings", "", "[]"},
  };
  for (const Case& c : cases) {
    // A key column first: a single empty cell would be an empty line, a row without cells.
    std::string text = std::string("k:int,v:") + c.type + "\n1," + c.cell;
    std::optional<CsvTable> t = CsvTable::New(text);
    ASSERT_TRUE(t) << c.type << " " << c.cell;
    ASSERT_EQ(t->body.size(), 1u);
    ASSERT_EQ(t->body[0].size(), 2u);
    EXPECT_EQ(t->body[0][1], c.value) << c.type << " '" << c.cell << "'";
  }
}

TEST(CsvTableRecords, JsonColumnsDecodeAndAbsentCellsStayAbsent) {
  std::optional<CsvTable> t = CsvTable::New(
      "id:int,codes:strings,list:array,obj:object,score:number,tail:string\n"
      "1,\"zh-cn,zh\",\"1,2\",\"\"\"k\"\":3\",x\n"
      "2,,,,5\n");
  ASSERT_TRUE(t);
  json r1 = t->rowToObject(t->body[0]);
  EXPECT_EQ(r1["codes"], json::array({"zh-cn", "zh"}));
  EXPECT_EQ(r1["list"], json::array({1, 2}));
  EXPECT_EQ(r1["obj"], json({{"k", 3}}));
  EXPECT_FALSE(r1.contains("score"));  // letters in a number column
  EXPECT_FALSE(r1.contains("tail"));   // short row
  json r2 = t->rowToObject(t->body[1]);
  EXPECT_EQ(r2["codes"], json::array());
  EXPECT_EQ(r2["list"], json::array());
  EXPECT_EQ(r2["obj"], json::object());
  EXPECT_EQ(r2["score"], 5.0);
  EXPECT_EQ(t->selectAll().size(), 2u);
}

TEST(CsvTableRecords, StringsPiecesAreJsonStringBodies) {
  std::optional<CsvTable> t = CsvTable::New("s:strings\n\"a\\u0041,b\\\\n\"");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rowToObject(t->body[0])["s"], json::array({"aA", "b\\n"}));
}

TEST(CsvTableRecords, UndecodableJsonCellIsLeftOutWithALine) {
  std::optional<CsvTable> t = CsvTable::New("id:int,s:strings\n1,\"a\"\"b\"");
  ASSERT_TRUE(t);
  alib::ConsoleCapture console;
  json r = t->rowToObject(t->body[0]);
  EXPECT_FALSE(r.contains("s"));
  EXPECT_EQ(r["id"], 1);
  EXPECT_TRUE(console.has("CsvTable: cell of strings column 's' is not valid JSON"));
}

TEST(CsvTableSelect, ValuesCompareAsText) {
  struct Case {
    const char* text;
    json value;
    std::size_t column;
    std::optional<json> name;  // the found row's "name", none when no row matches
  };
  const std::vector<Case> cases = {
      {"id:int,name:string\n7,a\n2106,b\n2106,c", 2106, 0, json("b")},
      {"id:string,name:string\n7,a\n2106,b", 2106, 0, json("b")},
      {"id:string,name:string\n7,a\n2106,b", "2106", 0, json("b")},
      {"id:number,name:string\n1.5,a", 1.5, 0, json("a")},
      {"id:int,name:string\n7,a", 8, 0, std::nullopt},
      {"id:int,name:string\n7,a", "a", 1, json("a")},
      {"id:int,name:string\n7", "a", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<CsvTable> t = CsvTable::New(c.text);
    ASSERT_TRUE(t) << c.text;
    std::optional<json> rec = t->selectObjectWhenEqual(c.value, c.column);
    ASSERT_EQ(rec.has_value(), c.name.has_value()) << c.text;
    if (rec) {
      EXPECT_EQ((*rec)["name"], *c.name) << c.text;
    }
  }
}

}  // namespace
