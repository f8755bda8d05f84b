// ComputerRules: the eight-ball rules of the computer match, as a judgement over what one shot
// did. The view collects the facts once the balls rest (who shot, the groups, the credited balls,
// the pots in order, the first ball struck) and applies the verdict: groups, credits, the foul,
// the end of the match or the next participant. Kept free of views so every rule can be played
// from set positions.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace ex::view_c {

struct ShotFacts {
  // Index of the participant who shot (0 the user, 1 the computer).
  int shooter = 0;
  // Each participant's group: -1 open table, 0 solids, 1 stripes, 2 the 8-ball.
  std::array<int, 2> shotKind{-1, -1};
  // Balls credited to each participant before this shot.
  std::array<int, 2> credited{0, 0};
  // Whether the groups were given by an earlier shot.
  bool openBall = false;
  // Ball numbers pocketed in this shot, in pocketing order, the cue ball (0) included.
  std::vector<int> pots;
  // The ball struck in the first ball-to-ball collision of the shot; none without a collision.
  std::optional<int> firstHit;
};

struct ShotVerdict {
  // The participant who shot.
  int shooter = 0;
  bool groupsGivenNow = false;
  std::array<int, 2> shotKind{-1, -1};
  // (ball number, participant index) for each ball credited, in pocketing order.
  std::vector<std::pair<int, int>> credits;
  std::array<int, 2> credited{0, 0};
  // Def::FOUL code of the shot; POT_ERROR_8 also when the match ended on it.
  int foul = 0;
  bool gameOver = false;
  // The winner when gameOver.
  int winner = -1;
  // The reason of the end: a foul code, 0 for none.
  int reason = 0;
  // Who plays next when the match goes on.
  int next = 0;
};

class ComputerRules {
 public:
  // 0 for 1 to 7, 1 for 9 to 15, 2 for the cue ball and the 8-ball.
  static int ballKind(int no);
  static ShotVerdict judge(const ShotFacts& facts);
};

}  // namespace ex::view_c
