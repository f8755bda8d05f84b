#include "ex/w_part/ItemCylinder.h"

#include "game/Game.h"

namespace ex::w_part {

ItemCylinder::ItemCylinder(const std::string& layoutName) : aal::AGL_Node(layoutName) {}

double ItemCylinder::set_radius(double radius) {
  _radius = radius;
  // The entry is laid out in layout units of this class already (DRAWN_RADIUS x S).
  const double k = radius / (DRAWN_RADIUS * game::Game::S);
  set_scale(k, k);
  return radius;
}

}  // namespace ex::w_part
