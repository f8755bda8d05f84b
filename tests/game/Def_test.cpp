#include "game/Def.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using game::Def;

TEST(Def, FoulMessageIds) {
  struct Case {
    int code;
    int mine, theirs;
  };
  const std::vector<Case> cases = {
      {Def::FOUL::NONE, 0, 0},
      {Def::FOUL::SHOT_MISS, 1006, 1011},
      {Def::FOUL::SHOT_ERROR, 1007, 1011},
      {Def::FOUL::POT_WHITE, 1008, 1012},
      {Def::FOUL::POT_ERROR, 1009, 1011},
      {Def::FOUL::POT_ERROR_8, 1010, 1010},
      {Def::FOUL::SHOT_OVERFLOW, 1014, 1014},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Def::FOUL::STR0[c.code], c.mine) << c.code;
    EXPECT_EQ(Def::FOUL::STR1[c.code], c.theirs) << c.code;
  }
}

TEST(Def, SoundIdsAreUniqueAndEachHasAFile) {
  std::set<std::string> ids;
  for (const auto& [id, file] : Def::SND::FILES) {
    EXPECT_TRUE(ids.insert(id).second) << id;
    EXPECT_EQ(std::string(file).rfind("sound/", 0), 0u) << file;
  }
  EXPECT_EQ(ids.size(), 11u);
  EXPECT_TRUE(ids.count(Def::SND::game_blask));
}

}  // namespace
