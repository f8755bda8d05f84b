#include "ex/view_c/ComputerRules.h"

#include <algorithm>

#include "game/Def.h"

namespace ex::view_c {

using Foul = game::Def::FOUL;

int ComputerRules::ballKind(int no) {
  if (no >= 1 && no <= 7) return 0;
  if (no >= 9 && no <= 15) return 1;
  return 2;
}

ShotVerdict ComputerRules::judge(const ShotFacts& f) {
  ShotVerdict v;
  v.shooter = f.shooter;
  v.shotKind = f.shotKind;
  v.credited = f.credited;
  const int me = f.shooter;
  const int other = 1 - me;
  const bool anyPot = !f.pots.empty();
  bool open = f.openBall;

  // Groups: the first object ball pocketed decides, unless only the cue ball fell.
  if (anyPot && !open && !(f.pots.size() == 1 && f.pots[0] == 0)) {
    open = true;
    v.groupsGivenNow = true;
    const int deciding = f.pots[0] == 0 ? f.pots[1] : f.pots[0];
    const int kind = ballKind(deciding);
    v.shotKind[static_cast<size_t>(me)] = kind;
    v.shotKind[static_cast<size_t>(other)] = kind == 0 ? 1 : 0;
  }

  // Crediting: a group ball goes to its group's owner whoever sank it; the 8-ball to the shooter.
  if (anyPot && open) {
    for (int no : f.pots) {
      if (no == 0) continue;
      int to = -1;
      if (no == 8) {
        to = me;
      } else {
        for (int i = 0; i < 2; ++i)
          if (v.shotKind[static_cast<size_t>(i)] == ballKind(no)) {
            to = i;
            break;
          }
      }
      if (to < 0) continue;
      v.credits.emplace_back(no, to);
      ++v.credited[static_cast<size_t>(to)];
    }
  }

  const bool groupsEarlier = open && !v.groupsGivenNow;
  const int myKind = v.shotKind[static_cast<size_t>(me)];

  // Contact foul from the first ball struck.
  if (!f.firstHit) {
    v.foul = Foul::SHOT_MISS;
  } else if (*f.firstHit == 8) {
    if (v.credited[static_cast<size_t>(me)] < 7) v.foul = Foul::SHOT_ERROR;
  } else if (groupsEarlier && ballKind(*f.firstHit) != myKind) {
    v.foul = Foul::SHOT_ERROR;
  }

  if (anyPot) {
    const bool eight = std::find(f.pots.begin(), f.pots.end(), 8) != f.pots.end();
    const bool cue = std::find(f.pots.begin(), f.pots.end(), 0) != f.pots.end();
    auto end = [&](int winner, int reason) {
      v.gameOver = true;
      v.winner = winner;
      v.reason = reason;
      if (reason) v.foul = reason;
      return v;
    };
    if (eight && cue) return end(other, Foul::POT_ERROR_8);
    for (int i = 0; i < 2; ++i)
      if (v.credited[static_cast<size_t>(i)] >= 8) return end(i, Foul::NONE);
    if (eight) return end(other, Foul::POT_ERROR_8);
    for (int no : f.pots) {
      if (no == 0) {
        v.foul = Foul::POT_WHITE;
        break;
      }
      if (groupsEarlier && ballKind(no) != myKind) {
        v.foul = Foul::POT_ERROR;
        break;
      }
    }
  }

  v.next = (v.foul == Foul::NONE && anyPot) ? me : other;
  return v;
}

}  // namespace ex::view_c
