#include "ex/w_part/Quaternion.h"

#include <cmath>

namespace ex::w_part {

Quaternion& Quaternion::multiply(const Quaternion& o) {
  const double nw = w * o.w - x * o.x - y * o.y - z * o.z;
  const double nx = w * o.x + x * o.w + y * o.z - z * o.y;
  const double ny = w * o.y - x * o.z + y * o.w + z * o.x;
  const double nz = w * o.z + x * o.y - y * o.x + z * o.w;
  x = nx;
  y = ny;
  z = nz;
  w = nw;
  return *this;
}

Quaternion& Quaternion::fromAxisAngle(double ax, double ay, double az, double angle) {
  const double s = std::sin(angle / 2);
  x = ax * s;
  y = ay * s;
  z = az * s;
  w = std::cos(angle / 2);
  return normalize();
}

double Quaternion::length() const {
  return std::sqrt(x * x + y * y + z * z + w * w);
}

Quaternion& Quaternion::normalize(double len) {
  const double l = length();
  // A zero quaternion has no direction to keep; scaling it would only produce NaN.
  if (l == 0) return *this;
  const double k = len / l;
  x *= k;
  y *= k;
  z *= k;
  w *= k;
  return *this;
}

}  // namespace ex::w_part
