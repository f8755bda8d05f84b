// The texture cache: one texture per path, loaded on first request and kept until unloaded.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/Texture.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& instance();

  // The texture of a file relative to the resource root (or absolute); loads it on first use.
  // Null and one log line when the file is missing or not an image.
  std::shared_ptr<Texture> load_texture(const std::string& path);
  // Decodes bytes (for example a downloaded picture) and keeps the texture under `key`.
  std::shared_ptr<Texture> load_texture_from_memory(const std::string& key, std::span<const uint8_t> bytes);
  // Keeps an image made in memory under `key`, replacing an earlier one of that key.
  std::shared_ptr<Texture> add_image(const std::string& key, Image image);
  // The cached texture, or null without loading.
  std::shared_ptr<Texture> find_texture(const std::string& key) const;
  void unload_texture(const std::string& key);
  void unload_all();
  size_t size() const { return textures_.size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
