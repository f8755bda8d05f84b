#include "engine/Camera.h"

#include "render/Renderer.h"

namespace engine {

std::shared_ptr<Camera> Camera::create(CameraFlag flag) {
  return std::make_shared<Camera>(flag);
}

void Camera::on_enter() {
  detail::register_camera(camera_bit(flag_));
}
void Camera::on_exit() {
  detail::unregister_camera(camera_bit(flag_));
}

std::shared_ptr<DirectionalLight> DirectionalLight::create(Vec3 direction, Color4F color) {
  return std::make_shared<DirectionalLight>(direction, color);
}

void DirectionalLight::on_enter() {
  detail::register_light(this);
}
void DirectionalLight::on_exit() {
  detail::unregister_light(this);
}

}  // namespace engine
