// AimDriver: a script of aiming commands run against the real game once it has started, one
// command per line ('#' starts a comment). Points are design units of the game area (2160 x 1080
// at every class); table points are the table body's units.
//
//   table [LEVEL]              opens a table with the control panel (LEVEL: a computer opponent)
//   only NO...                 keeps these balls in play; the others leave the table
//   place NO X Y               puts a ball at a table point (no overlap resolution)
//   aim X Y                    turns the cue so that the shot points at the table point
//   curve DEG                  sets the curve rule
//   free-length                presses the free-length toggle
//   relative                   presses the relative-aiming toggle
//   ball-in-hand               shows the ball-in-hand board at the cue ball, the cue hidden
//   press X Y | move X Y | release X Y   one touch phase at a game point
//   drag X1 Y1 X2 Y2 N         press, N moves over N frames, release (game points)
//   press-on NAME / release-on NAME   a touch at the centre of a panel child (e.g. _cueLineX)
//   key left|right|up|down|escape   a desktop key, as the host would pass it to the panel
//   frames N                   lets N frames pass
//   wait-static [N]            waits until the balls rest (at most N frames, 3000)
//   screenshot FILE            the current frame as PNG (skipped headless)
//   report FILE                the panel's state as JSON
#pragma once

#include <string>

#include "support/ScriptLines.h"

namespace aim_scenario {

class AimDriver : public felt_test::ScriptLines {
 public:
  bool load(const std::string& path, std::string* error);
  // One frame; true once the script has ended (done or failed).
  bool onFrame();

 private:
  struct Drag {
    double x1, y1, x2, y2;
    long frames, done;
  };
  bool run(const Line& l);
  long _waitStatic = -1;
  int _staticMark = 0;
  bool _dragging = false;
  Drag _drag{};
};

}  // namespace aim_scenario
