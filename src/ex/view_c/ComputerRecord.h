// ComputerRecord: what the end screen of a computer match shows and what it writes back to the
// profile, from the user's record before the match and this match's shots and fouls.
#pragma once

#include <string>

namespace ex::view_c {

struct ComputerRecord {
  // Before the match: rounds played, rounds won, best shots and fouls (0 shots: no best yet).
  int round = 0, win = 0, bestShot = 0, bestFoul = 0;
  // This match: whether the user won, the user's shots and fouls.
  bool isMyWin = false;
  int shots = 0, fouls = 0;

  // After the match.
  int newWin() const { return isMyWin ? win + 1 : win; }
  int newRound() const { return round + 1; }
  bool isNewBest() const;
  int newBestShot() const { return isNewBest() ? shots : bestShot; }
  int newBestFoul() const { return isNewBest() ? fouls : bestFoul; }

  // "0% → 100%": the old win rate, then the new.
  std::string winRateText() const;
  // "-" without a best; else the best, with "*" when this match made it.
  std::string bestShotText() const;
  std::string bestFoulText() const;

  // A share in percent, rounded half up to two decimals, in its shortest form (50, 66.67).
  static std::string rateText(int part, int whole);
};

}  // namespace ex::view_c
