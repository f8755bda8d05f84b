#include "engine/Model3D.h"

namespace engine {

class Mesh {};

Model3D::Model3D(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
Model3D::~Model3D() = default;

std::shared_ptr<Model3D> Model3D::create(const std::string& obj_path, const std::string& texture_path) {
  auto m = std::make_shared<Model3D>(std::make_shared<Mesh>());
  if (!texture_path.empty()) m->set_texture(texture_path);
  return m;
}

bool Model3D::set_texture(const std::string& path) {
  return false;
}
void Model3D::set_texture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
}
void Model3D::set_scale(float sx, float sy) {
  Node::set_scale(sx, sx);
  scale_z_ = sx;
}
float Model3D::depth() const {
  return 0;
}
void Model3D::draw(DrawContext& ctx, const AffineTransform& world, uint8_t opacity) {}

}  // namespace engine
