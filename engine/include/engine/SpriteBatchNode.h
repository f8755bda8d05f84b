// A batch node: a container whose children are sprites of one texture (a sprite sheet), drawn
// together. The renderer batches consecutive sprites of one texture anyway; this node states the
// intent and checks it: adding a child of another texture is a programmer error.
#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class SpriteBatchNode : public Node {
 public:
  static std::shared_ptr<SpriteBatchNode> create(std::shared_ptr<Texture> texture);
  // A texture file relative to the resource root, through the texture cache.
  static std::shared_ptr<SpriteBatchNode> create_with_file(const std::string& path);
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 protected:
  void check_child(const Node& child) const override;

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
