// WorldPlayer: one participant of a match. The local user shares the profile's very record;
// the computer opponent holds a record of its own with only its name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/Player.h"

namespace ex::w_part {
class BallView;
}

namespace ex::world_ {

class WorldPlayer : public model::Player {
 public:
  // Balls credited to this participant (its group's pots, the 8-ball if it sank it).
  std::vector<std::shared_ptr<w_part::BallView>> ballPots;
  // -1 open table, 0 solids 1-7, 1 stripes 9-15.
  int shotKind = -1;
  int numFouls = 0;

  // True when this participant's record is the profile's record (G::player).
  bool get_isMe() const;
  int set_AI(int level);
  int get_AI() const { return _ai; }
  bool get_isAI() const { return _ai != 0; }
  // The foul text shown to the user for a foul code (Def::FOUL); unknown codes give the
  // heading alone.
  std::string getFoulDescribe(int foul) const;

 private:
  int _ai = 0;
};

}  // namespace ex::world_
