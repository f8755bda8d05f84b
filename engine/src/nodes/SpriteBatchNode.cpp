#include "engine/SpriteBatchNode.h"

#include <cassert>

#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace engine {

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::create(std::shared_ptr<Texture> texture) {
  auto n = std::make_shared<SpriteBatchNode>();
  n->texture_ = std::move(texture);
  return n;
}

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::create_with_file(const std::string& path) {
  return create(TextureCache::instance().load_texture(path));
}

void SpriteBatchNode::check_child(const Node& child) const {
  [[maybe_unused]] const auto* sprite = dynamic_cast<const Sprite*>(&child);
  assert(sprite && "a batch node takes sprites only");
  assert((!texture_ || !sprite->texture() || sprite->texture() == texture_) &&
         "a batch node's sprites must show the batch node's texture");
}

}  // namespace engine
