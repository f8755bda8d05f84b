#include "aal/ASL.h"

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "alib/Console.h"

namespace {

using aal::ASL;
using nlohmann::json;

TEST(ASL, SaveThenReadGivesAnEqualDocument) {
  felt_test::FakeHost host;
  json doc = {
      {"inited", true}, {"flags", 3}, {"ch_levels", {{"2106", {2}}}}, {"list", {1, 2, 3}}, {"lang", "中文"}};
  alib::ConsoleCapture console;
  EXPECT_TRUE(ASL::saveToLocal("archive", doc));
  EXPECT_TRUE(console.has("saveToLocal archive {"));
  EXPECT_EQ(ASL::getFromLocal("archive"), doc);
}

TEST(ASL, ReadsOfNothingAndOfBadTexts) {
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    json result;
    bool keptAside;
  };
  const std::vector<Case> cases = {
      {"never saved", std::nullopt, json::object(), false},
      {"empty text", "", json::object(), false},
      {"not JSON", "{\"flags\":", json::object(), true},
      {"array as it is", "[1,true]", json::array({1, true}), false},
      {"too deep", std::string(2000, '['), json::object(), true},
  };
  for (const Case& c : cases) {
    felt_test::FakeHost host;
    if (c.stored) host.stored["doc"] = *c.stored;
    alib::ConsoleCapture console;
    EXPECT_EQ(ASL::getFromLocal("doc"), c.result) << c.what;
    EXPECT_EQ(host.stored.count("doc.bad") == 1, c.keptAside) << c.what;
    if (c.keptAside) {
      EXPECT_EQ(host.stored["doc.bad"], *c.stored) << c.what;
      EXPECT_TRUE(console.has("ASL: stored 'doc'")) << c.what;
    }
  }
}

TEST(ASL, WithoutHostNothingIsStored) {
  aal::AHB::install(nullptr);
  ASL::saveToLocal("archive", json{{"a", 1}});
  EXPECT_EQ(ASL::getFromLocal("archive"), json::object());
}

}  // namespace
