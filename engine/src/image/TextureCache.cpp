#include "engine/TextureCache.h"

#include <cstdio>

#include "core/ResourceFiles.h"

namespace engine {

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

std::shared_ptr<Texture> TextureCache::load_texture(const std::string& path) {
  if (auto found = find_texture(path)) return found;
  std::vector<uint8_t> bytes;
  if (!detail::read_resource_bytes(path, bytes)) {
    return nullptr;
  }
  Image img = decode_image(bytes, path);
  if (img.empty()) return nullptr;
  auto tex = add_image(path, std::move(img));
  // The file is the source: after the upload the pixels go, and a new device reads it again.
  tex->set_source([path] {
    std::vector<uint8_t> again;
    return detail::read_resource_bytes(path, again) ? decode_image(again, path) : Image{};
  });
  return tex;
}

std::shared_ptr<Texture> TextureCache::load_texture_from_memory(const std::string& key,
                                                                std::span<const uint8_t> bytes) {
  Image img = decode_image(bytes, key);
  if (img.empty()) return nullptr;
  return add_image(key, std::move(img));
}

std::shared_ptr<Texture> TextureCache::add_image(const std::string& key, Image image) {
  auto tex = Texture::create(std::move(image), key);
  textures_[key] = tex;
  return tex;
}

std::shared_ptr<Texture> TextureCache::find_texture(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::unload_texture(const std::string& key) {
  textures_.erase(key);
}

void TextureCache::unload_all() {
  textures_.clear();
}

}  // namespace engine
