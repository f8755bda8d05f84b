// Plain value types of the scene-node layer: a point and a rectangle, y down.
#pragma once

namespace aal {

struct AGL_Point {
  double x = 0;
  double y = 0;

  static AGL_Point make(double x = 0, double y = 0) { return {x, y}; }
  static constexpr AGL_Point origin() { return {0, 0}; }
  bool operator==(const AGL_Point&) const = default;
};

}  // namespace aal
