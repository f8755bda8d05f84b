// ItemCylinder: a round obstacle standing on the table; the physics world knows it as a wall.
#pragma once

#include "aal/AGL_Node.h"

namespace ex::w_part {

class ItemCylinder : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.w_part.ItemCylinder";
  // The entry's picture is centred on the node and drawn for a radius of DRAWN_RADIUS.
  static constexpr double DRAWN_RADIUS = 36;
  explicit ItemCylinder(const std::string& layoutName = EXPORT);
  // Scales the picture to a radius in layout units.
  double set_radius(double radius);
  double get_radius() const { return _radius; }

 private:
  double _radius = DRAWN_RADIUS;
};

}  // namespace ex::w_part
