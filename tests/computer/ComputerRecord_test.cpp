// The end screen's record: win rates, best shots and fouls, and what goes back to the profile.
#include <gtest/gtest.h>

#include "ex/view_c/ComputerRecord.h"

namespace {

using ex::view_c::ComputerRecord;

TEST(ComputerRecord, RatesRoundHalfUpInShortestForm) {
  struct {
    int part, whole;
    const char* text;
  } cases[] = {{0, 0, "0"},    {1, 1, "100"},   {1, 2, "50"},    {2, 3, "66.67"},    {1, 3, "33.33"},
               {1, 8, "12.5"}, {1, 16, "6.25"}, {1, 40000, "0"}, {1, 20000, "0.01"}, {7, 9, "77.78"}};
  for (const auto& c : cases)
    EXPECT_EQ(ComputerRecord::rateText(c.part, c.whole), c.text) << c.part << "/" << c.whole;
}

TEST(ComputerRecord, FirstMatchWonSetsTheBest) {
  ComputerRecord r{.isMyWin = true, .shots = 20, .fouls = 2};
  EXPECT_EQ(r.winRateText(), "0% → 100%");
  EXPECT_TRUE(r.isNewBest());
  EXPECT_EQ(r.bestShotText(), "20*");
  EXPECT_EQ(r.bestFoulText(), "2*");
  EXPECT_EQ(r.newWin(), 1);
  EXPECT_EQ(r.newRound(), 1);
}

TEST(ComputerRecord, LaterWinWithMoreShotsKeepsTheBest) {
  ComputerRecord r{
      .round = 2, .win = 1, .bestShot = 20, .bestFoul = 2, .isMyWin = true, .shots = 25, .fouls = 0};
  EXPECT_FALSE(r.isNewBest());
  EXPECT_EQ(r.bestShotText(), "20");
  EXPECT_EQ(r.bestFoulText(), "2");
  EXPECT_EQ(r.newBestShot(), 20);
  EXPECT_EQ(r.winRateText(), "50% → 66.67%");
}

TEST(ComputerRecord, BestNeedsFewerShotsAndNoMoreFouls) {
  ComputerRecord fewer{
      .round = 1, .win = 1, .bestShot = 20, .bestFoul = 2, .isMyWin = true, .shots = 15, .fouls = 2};
  EXPECT_TRUE(fewer.isNewBest());
  ComputerRecord moreFouls = fewer;
  moreFouls.fouls = 3;
  EXPECT_FALSE(moreFouls.isNewBest());
  ComputerRecord lost = fewer;
  lost.isMyWin = false;
  EXPECT_FALSE(lost.isNewBest());
  EXPECT_EQ(lost.newWin(), 1);
  EXPECT_EQ(lost.winRateText(), "100% → 50%");
}

TEST(ComputerRecord, LossWithoutBestShowsDashes) {
  ComputerRecord r{.isMyWin = false, .shots = 30, .fouls = 4};
  EXPECT_EQ(r.bestShotText(), "-");
  EXPECT_EQ(r.bestFoulText(), "-");
  EXPECT_EQ(r.winRateText(), "0% → 0%");
}

}  // namespace
