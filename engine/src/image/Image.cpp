#include "engine/Image.h"

#include <cstdio>
#include <cstring>

#include "core/ResourceFiles.h"

// Third-party code: its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
constexpr int kMaxSide = 8192;  // also the smallest texture size limit of the GPUs we target
}  // namespace

Image decode_image(std::span<const uint8_t> bytes, const std::string& what) {
  Image img;
  if (bytes.empty() || bytes.size() > 0x7fffffff) {
    detail::warnf("image", "%s is empty or too large", what.c_str());
    return img;
  }
  int w = 0, h = 0, n = 0;
  // The header is checked first: a broken or hostile one could otherwise ask for gigabytes.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) {
    detail::warnf("image", "cannot decode %s (%s)", what.c_str(), stbi_failure_reason());
    return img;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    detail::warnf("image", "%s is %d x %d pixels, more than an image may have", what.c_str(), w, h);
    return img;
  }
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    detail::warnf("image", "cannot decode %s (%s)", what.c_str(), stbi_failure_reason());
    return img;
  }
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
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
