// ContactTime: how far a ball travels along a unit direction before it touches a resting ball or
// a cushion line. The aiming guide and the shot planning measure with these, and so do the level
// tools, which replay shots as the game aims them; the header therefore needs nothing but points.
#pragma once

#include <cmath>

#include "aal/AGL_Point.h"

namespace ex::w_part {

struct ContactTime {
  // Distance from a along dir before a ball there touches a resting ball at b (centres rsum apart
  // at contact); infinity when it passes, moves away or would go past limit.
  static double ballBall(const aal::AGL_Point& a, const aal::AGL_Point& b, double rsum,
                         const aal::AGL_Point& dir, double limit = INFINITY) {
    constexpr double eps = 1e-11;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double wx = -dir.x, wy = -dir.y;
    const double q = wx * wx + wy * wy;
    const double h = 2 * (dx * wx + dy * wy);
    const double e = dx * dx + dy * dy - rsum * rsum;
    const double disc = h * h - 4 * q * e;
    if (disc < 0) return INFINITY;
    const double t = (-h - std::sqrt(disc)) / (2 * q);
    if (t - eps > limit || h >= 0) return INFINITY;
    return t;
  }

  // Distance from c along dir before the edge of a ball of that radius there reaches the line from
  // start to end, approached from the side its normal (-ey, ex) points to; infinity when it misses the
  // segment, comes from behind or would go past limit.
  static double ballLine(const aal::AGL_Point& c, double radius, const aal::AGL_Point& start,
                         const aal::AGL_Point& end, const aal::AGL_Point& dir, double limit = INFINITY) {
    constexpr double eps = 1e-11;
    const double ex = end.x - start.x, ey = end.y - start.y;
    const double el = std::sqrt(ex * ex + ey * ey);
    if (el <= 0) return INFINITY;
    const double nx = -ey / el, ny = ex / el;
    const double sx = c.x - start.x - nx * radius, sy = c.y - start.y - ny * radius;
    const double den = ex * (-dir.y) - ey * (-dir.x);
    if (den == 0) return INFINITY;
    const double s = ((-dir.y) * sx - (-dir.x) * sy) / den;
    if (!(s > 0 && s < 1)) return INFINITY;
    const double t = (ex * sy - ey * sx) / den;
    if (t <= 0 || t - eps > limit) return INFINITY;
    if (nx * dir.x + ny * dir.y > 0) return INFINITY;
    return t;
  }
};

}  // namespace ex::w_part
