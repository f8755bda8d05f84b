#include "SwervePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace physics {

namespace {

Vec2 bezier(Vec2 a, Vec2 c, Vec2 b, double t) {
  double u = 1.0 - t;
  return a * (u * u) + c * (2.0 * t * u) + b * (t * t);
}

}  // namespace

bool SwervePath::build(Vec2 from, Vec2 aim_unit, double line, double curve_degrees) {
  if (!(line > 1.0) || curve_degrees == 0.0) return false;
  Vec2 chord = aim_unit * line;
  Vec2 right{-chord.y / line, chord.x / line};  // the right of the aim on a y-down screen
  double side = curve_degrees > 0.0 ? 1.0 : -1.0;
  double bend = std::tan(std::abs(curve_degrees) * std::numbers::pi / 180.0) * line * 0.5;
  _a = from;
  _b = from + chord;
  _c = from + chord * 0.5 + right * (bend * side);
  _lengths[0] = 0.0;
  Vec2 prev = _a;
  for (int k = 1; k <= SAMPLES; ++k) {
    Vec2 q = bezier(_a, _c, _b, double(k) / SAMPLES);
    _lengths[k] = _lengths[k - 1] + length(q - prev);
    prev = q;
  }
  return true;
}

double SwervePath::param_at(double s) const {
  if (s <= 0.0) return 0.0;
  if (s >= total()) return 1.0;
  const double* hi = std::upper_bound(_lengths, _lengths + SAMPLES + 1, s);
  int k = int(hi - _lengths) - 1;
  double span = _lengths[k + 1] - _lengths[k];
  double frac = span > 0.0 ? (s - _lengths[k]) / span : 0.0;
  return (k + frac) / SAMPLES;
}

Vec2 SwervePath::point_at(double s) const {
  return bezier(_a, _c, _b, param_at(s));
}

Vec2 SwervePath::tangent_at(double s) const {
  double t = param_at(s);
  Vec2 d = (_c - _a) * (2.0 * (1.0 - t)) + (_b - _c) * (2.0 * t);
  double len = length(d);
  return len > 0.0 ? d * (1.0 / len) : (_b - _a) * (1.0 / length(_b - _a));
}

}  // namespace physics
