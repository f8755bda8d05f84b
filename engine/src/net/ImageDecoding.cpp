#include "net/ImageDecoding.h"

#include <climits>
#include <cstring>

// Static linkage keeps this copy of stb_image private to the file, so another part of the
// engine may include its own without clashing symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine::detail {
namespace {

// A picture larger than this is refused before any pixel memory is taken: a hostile header
// could otherwise ask for gigabytes.
constexpr long long kMaxPixels = 8192LL * 8192LL;

std::string failure() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "cannot decode";
}

}  // namespace

bool decode_http_image(std::span<const std::uint8_t> bytes, HttpImage& image, std::string& error) {
  image = {};
  if (bytes.empty()) {
    error = "empty data";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "data too large";
    return false;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &comp)) {
    error = failure();
    return false;
  }
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixels) {
    error = "picture size out of range";
    return false;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &comp, 4);
  if (!pixels) {
    error = failure();
    return false;
  }
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine::detail
