// ComputerEnd: the result of a computer match and the user's record: rounds, win rate, this
// match's shots and fouls and the best match. Building it writes the record to the profile.
#pragma once

#include <string>

#include "ex/view_c/ComputerRecord.h"

namespace ex::view_c {

class ComputerEnd {
 public:
  // Reads the profile's record, applies this match to it and writes the profile.
  ComputerEnd(bool isMyWin, int shots, int fouls);

  bool isMyWin;
  ComputerRecord record;

  // The lines of the end screen.
  std::string get_text() const;
  // Shows the result over the overlay.
  void show() const;
};

}  // namespace ex::view_c
