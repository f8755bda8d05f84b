// Cameras and lights. Every node carries a camera mask; each camera draws the nodes whose mask
// holds its bit. Cameras draw in the order of their bits: default (1), then user1 (2), then
// user2 (4). The default camera always exists; a user camera draws once a Camera node with its
// flag is in the running scene. All cameras share one projection matching the window in pixels,
// so a 3D model at (x, y) covers the same pixels as a sprite there; each pass starts with a fresh
// depth buffer.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Node.h"

namespace engine {

enum class CameraFlag : uint32_t { default_2d = 1, user1 = 2, user2 = 4 };

constexpr uint32_t camera_bit(CameraFlag flag) {
  return static_cast<uint32_t>(flag);
}

class Camera : public Node {
 public:
  static std::shared_ptr<Camera> create(CameraFlag flag);
  CameraFlag flag() const { return flag_; }
  explicit Camera(CameraFlag flag) : flag_(flag) {}

 protected:
  void on_enter() override;
  void on_exit() override;

 private:
  CameraFlag flag_;
};

// A directional light, active while in the running scene. It lights the 3D models drawn by the
// cameras whose bits its light mask holds; models drawn by other cameras show their texture as is.
class DirectionalLight : public Node {
 public:
  // `direction` is the direction the light travels; (0, 0, -1) shines from the viewer into the
  // screen.
  static std::shared_ptr<DirectionalLight> create(Vec3 direction, Color4F color);

  void set_direction(Vec3 d) { direction_ = d; }
  Vec3 direction() const { return direction_; }
  void set_color(Color4F c) { color_ = c; }
  Color4F color() const { return color_; }
  void set_light_mask(uint32_t mask) { light_mask_ = mask; }
  uint32_t light_mask() const { return light_mask_; }
  // Ambient part (0..1) added to the diffuse light, and a soft specular highlight so round
  // models look glossy.
  void set_ambient(float a) { ambient_ = a; }
  float ambient() const { return ambient_; }
  void set_specular(float strength, float shininess) {
    specular_ = strength;
    shininess_ = shininess;
  }
  float specular() const { return specular_; }
  float shininess() const { return shininess_; }

  DirectionalLight(Vec3 direction, Color4F color) : direction_(direction), color_(color) {}

 protected:
  void on_enter() override;
  void on_exit() override;

 private:
  Vec3 direction_;
  Color4F color_;
  uint32_t light_mask_ = 0xffffffffu;
  float ambient_ = 0.38f;
  float specular_ = 0.4f;
  float shininess_ = 40;
};

}  // namespace engine
