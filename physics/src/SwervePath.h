#pragma once
// The arc a curved shot follows: the quadratic Bezier curve the aiming guide draws, from the cue
// ball to the point `line` units along the aim, its control point the apex of the isosceles
// triangle over that chord with base angles |curve|, bending to the right of the aim on screen
// for a positive curve. The ball runs along it by arc length with the speed and forward spin of a
// straight shot, so the swerve costs no energy the straight shot would not have lost.

#include "Vec.h"

namespace physics {

class SwervePath {
 public:
  static constexpr int SAMPLES = 32;

  // Builds the path; false when the chord is too short or the curve is 0 (then no swerve).
  bool build(Vec2 from, Vec2 aim_unit, double line, double curve_degrees);

  Vec2 point_at(double s) const;    // s: arc length from the start, clamped to the path
  Vec2 tangent_at(double s) const;  // unit
  double total() const { return _lengths[SAMPLES]; }

 private:
  double param_at(double s) const;

  Vec2 _a, _c, _b;
  double _lengths[SAMPLES + 1] = {};
};

// State of a ball on its swerve path: distance along it, speed, and forward spin (radians per
// second about the horizontal axis across the path; natural roll is speed / radius).
struct SwerveState {
  bool active = false;
  int ball = -1;
  double s = 0.0;
  double speed = 0.0;
  double spin = 0.0;
};

}  // namespace physics
