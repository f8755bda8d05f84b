#include "alib/Json.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(Json, GameObjectConversion) {
  json v = json::parse(R"({"a":[5,6],"b":true,"c":[],"d":null,"e":{"f":false,"g":"x"},"h":[1,true,2]})");
  json g = alib::toGameObj(v);
  EXPECT_EQ(g["a"], json::array({5, 6}));
  EXPECT_FALSE(g.contains("b"));
  EXPECT_EQ(g["c"], json::object());
  EXPECT_FALSE(g.contains("d"));
  EXPECT_EQ(g["e"], json({{"g", "x"}}));
  // A dropped element keeps its place so later positions stay.
  EXPECT_EQ(g["h"], json::array({1, nullptr, 2}));
  EXPECT_TRUE(alib::toGameObj(json(true)).is_null());
  EXPECT_EQ(alib::toGameObj(json(3.5)), json(3.5));
}

TEST(Json, DecodeRefusesBadAndTooDeepTexts) {
  struct Case {
    std::string text;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"{\"a\":1}", true},
      {"[1,2", false},
      {"", false},
      {std::string(alib::MAX_JSON_DEPTH, '[') + std::string(alib::MAX_JSON_DEPTH, ']'), true},
      {std::string(alib::MAX_JSON_DEPTH + 1, '[') + std::string(alib::MAX_JSON_DEPTH + 1, ']'), false},
      {"\"[[[[\"", true},  // brackets inside strings do not nest
      {"1e400", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(alib::decodeJSON(c.text, &why).has_value(), c.ok) << c.text.substr(0, 20);
    EXPECT_EQ(why.empty(), c.ok) << c.text.substr(0, 20);
  }
}

TEST(Json, EncodeReplacesInvalidUtf8) {
  json v = {{"name", std::string("a\xff")}};
  EXPECT_EQ(alib::encodeJSON(v), "{\"name\":\"a\xef\xbf\xbd\"}");
}

}  // namespace
