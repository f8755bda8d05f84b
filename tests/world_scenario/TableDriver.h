// TableDriver: a script of table commands run against the real game once it has started, one
// command per line ('#' starts a comment):
//
//   guide-seen               marks the help as seen, so the next table opens without it
//   table [LEVEL]            opens a table game without a mode (LEVEL: a computer opponent)
//   frames N                 lets N frames pass
//   shot D P C               strikes (the game's own "shot" command)
//   wait-static [N]          waits until the balls come to rest (at most N frames, 3000)
//   wait-pot [N]             waits until the next ball drops (at most N frames, 3000)
//   screenshot FILE          the current frame as PNG (skipped headless)
//   dump-tree FILE           the node tree as JSON, ball views with their "no"
//   report FILE              the table's record as JSON: pots in order, rests, balls in play
//
// It runs inside the game's frame loop through the host's per-frame poll.
#pragma once

#include <string>

#include "support/ScriptLines.h"

namespace world_scenario {

class TableDriver : public felt_test::ScriptLines {
 public:
  // False with the reason in *error when the file cannot be read or a line is not a command.
  bool load(const std::string& path, std::string* error);
  // One frame; true once the script has ended (done or failed).
  bool onFrame();

 private:
  bool run(const Line& l);
  long _waitStatic = -1;
  int _staticMark = 0;
  long _waitPot = -1;
  size_t _potMark = 0;
};

}  // namespace world_scenario
