#include "engine/Image.h"

#include <cstdio>
#include <cstring>

#include "core/ResourceFiles.h"
#include "image/ImageDecoder.h"

// Third-party code: its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

Image decode_image(std::span<const uint8_t> bytes, const std::string& what) {
  Image img;
  std::string error;
  if (!detail::decode_picture(bytes, img, error))
    detail::warnf("image", "cannot decode %s (%s)", what.c_str(), error.c_str());
  return img;
}

Image load_image(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!detail::read_resource_bytes(path, bytes)) {
    return {};
  }
  return decode_image(bytes, path);
}

bool save_png(const Image& image, const std::string& path) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    detail::warnf("image", "nothing to write to %s", path.c_str());
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    detail::warnf("image", "cannot write %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
