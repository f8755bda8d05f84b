// Each case is one shot from a set position: who shot, the groups and credits before it, the
// balls that fell in order and the first ball struck; the verdict must match the eight-ball
// rules of the computer match.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ex/view_c/ComputerRules.h"
#include "game/Def.h"

namespace {

using ex::view_c::ComputerRules;
using ex::view_c::ShotFacts;
using ex::view_c::ShotVerdict;
using Foul = game::Def::FOUL;

constexpr int USER = 0;
constexpr int COM = 1;

struct Case {
  const char* name;
  ShotFacts facts;
  // Expected.
  int foul;
  bool gameOver;
  int winnerOrNext;  // the winner when the match ends, else the next to play
  std::array<int, 2> shotKind;
  std::vector<std::pair<int, int>> credits;
};

// Groups given earlier: the user solids, the computer stripes.
ShotFacts grouped(int shooter, std::array<int, 2> credited, std::vector<int> pots, std::optional<int> first) {
  ShotFacts f;
  f.shooter = shooter;
  f.shotKind = {0, 1};
  f.credited = credited;
  f.openBall = true;
  f.pots = std::move(pots);
  f.firstHit = first;
  return f;
}

ShotFacts open(int shooter, std::vector<int> pots, std::optional<int> first) {
  ShotFacts f;
  f.shooter = shooter;
  f.pots = std::move(pots);
  f.firstHit = first;
  return f;
}

const std::vector<Case> CASES = {
    {"break pots only the cue ball", open(USER, {0}, 1), Foul::POT_WHITE, false, COM, {-1, -1}, {}},
    {"break touches no ball", open(USER, {}, std::nullopt), Foul::SHOT_MISS, false, COM, {-1, -1}, {}},
    {"break pots 3 then 10", open(USER, {3, 10}, 1), Foul::NONE, false, USER, {0, 1}, {{3, USER}, {10, COM}}},
    {"break pots 10 then 3", open(USER, {10, 3}, 1), Foul::NONE, false, USER, {1, 0}, {{10, USER}, {3, COM}}},
    {"cue ball then a stripe decides by the stripe",
     open(COM, {0, 12}, 5),
     Foul::POT_WHITE,
     false,
     USER,
     {0, 1},
     {{12, COM}}},
    {"open table, nothing falls", open(USER, {}, 4), Foul::NONE, false, COM, {-1, -1}, {}},
    {"open table, any first contact is fair",
     open(USER, {2}, 14),
     Foul::NONE,
     false,
     USER,
     {0, 1},
     {{2, USER}}},
    {"first contact opponent's, own ball falls",
     grouped(USER, {2, 1}, {4}, 11),
     Foul::SHOT_ERROR,
     false,
     COM,
     {0, 1},
     {{4, USER}}},
    {"own then opponent's ball",
     grouped(USER, {2, 1}, {4, 11}, 4),
     Foul::POT_ERROR,
     false,
     COM,
     {0, 1},
     {{4, USER}, {11, COM}}},
    {"opponent's then own ball",
     grouped(USER, {2, 1}, {11, 4}, 4),
     Foul::POT_ERROR,
     false,
     COM,
     {0, 1},
     {{11, COM}, {4, USER}}},
    {"clean pot keeps the turn", grouped(COM, {2, 1}, {9}, 9), Foul::NONE, false, COM, {0, 1}, {{9, COM}}},
    {"own ball then cue ball",
     grouped(USER, {2, 1}, {5, 0}, 5),
     Foul::POT_WHITE,
     false,
     COM,
     {0, 1},
     {{5, USER}}},
    {"8-ball struck first too early", grouped(USER, {5, 1}, {}, 8), Foul::SHOT_ERROR, false, COM, {0, 1}, {}},
    {"8-ball struck first with the group cleared",
     grouped(USER, {7, 1}, {}, 8),
     Foul::NONE,
     false,
     COM,
     {0, 1},
     {}},
    {"seven credited, 8-ball first and pocketed",
     grouped(USER, {7, 3}, {8}, 8),
     Foul::NONE,
     true,
     USER,
     {0, 1},
     {{8, USER}}},
    {"seven credited, an opponent's ball then the 8",
     grouped(USER, {7, 3}, {13, 8}, 8),
     Foul::NONE,
     true,
     USER,
     {0, 1},
     {{13, COM}, {8, USER}}},
    {"8-ball pocketed with six credited",
     grouped(USER, {6, 3}, {8}, 8),
     Foul::POT_ERROR_8,
     true,
     COM,
     {0, 1},
     {{8, USER}}},
    {"8-ball and cue ball after the group was cleared",
     grouped(COM, {3, 7}, {8, 0}, 8),
     Foul::POT_ERROR_8,
     true,
     USER,
     {0, 1},
     {{8, COM}}},
    {"8-ball on the break loses", open(USER, {8}, 1), Foul::POT_ERROR_8, true, COM, {2, 0}, {{8, USER}}},
    {"the opponent's last ball then the 8-ball",
     grouped(USER, {3, 6}, {15, 8}, 2),
     Foul::POT_ERROR_8,
     true,
     COM,
     {0, 1},
     {{15, COM}, {8, USER}}},
};

class ComputerRulesTest : public ::testing::TestWithParam<Case> {};

TEST_P(ComputerRulesTest, Verdict) {
  const Case& c = GetParam();
  const ShotVerdict v = ComputerRules::judge(c.facts);
  EXPECT_EQ(v.foul, c.foul);
  EXPECT_EQ(v.gameOver, c.gameOver);
  if (c.gameOver) {
    EXPECT_EQ(v.winner, c.winnerOrNext);
    EXPECT_EQ(v.reason, c.foul);
  } else {
    EXPECT_EQ(v.next, c.winnerOrNext);
  }
  EXPECT_EQ(v.shotKind, c.shotKind);
  EXPECT_EQ(v.credits, c.credits);
  EXPECT_EQ(v.groupsGivenNow, !c.facts.openBall && c.shotKind[0] != -1);
}

INSTANTIATE_TEST_SUITE_P(Shots, ComputerRulesTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST(ComputerRules, BallKinds) {
  EXPECT_EQ(ComputerRules::ballKind(0), 2);
  EXPECT_EQ(ComputerRules::ballKind(1), 0);
  EXPECT_EQ(ComputerRules::ballKind(7), 0);
  EXPECT_EQ(ComputerRules::ballKind(8), 2);
  EXPECT_EQ(ComputerRules::ballKind(9), 1);
  EXPECT_EQ(ComputerRules::ballKind(15), 1);
}

}  // namespace
