// Quaternion: the orientation of a ball's 3D model, and the arithmetic of its rolling.
#pragma once

namespace ex::w_part {

class Quaternion {
 public:
  double x = 0, y = 0, z = 0, w = 1;

  explicit Quaternion(double x_ = 0, double y_ = 0, double z_ = 0, double w_ = 1)
      : x(x_), y(y_), z(z_), w(w_) {}

  // This becomes this (x) other, this on the left (the Hamilton product).
  Quaternion& multiply(const Quaternion& other);
  // The rotation by `angle` radians about the axis (ax, ay, az), normalised.
  Quaternion& fromAxisAngle(double ax, double ay, double az, double angle);
  // Scales all four components to the given length; a zero quaternion is left alone.
  Quaternion& normalize(double length = 1);
  double length() const;
};

}  // namespace ex::w_part
