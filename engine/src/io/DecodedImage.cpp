#include "engine/io/DecodedImage.h"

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

namespace engine {
namespace {

// A picture larger than this is refused before any pixel memory is taken: a hostile header
// could otherwise ask for gigabytes.
constexpr long long kMaxPixels = 8192LL * 8192LL;

bool check_input(std::span<const std::uint8_t> bytes, DecodedImage& out) {
  if (bytes.empty()) {
    out.error = "empty data";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    out.error = "data too large";
    return false;
  }
  return true;
}

bool read_header(std::span<const std::uint8_t> bytes, DecodedImage& out) {
  if (!check_input(bytes, out)) return false;
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp)) {
    const char* reason = stbi_failure_reason();
    out.error = reason ? reason : "not an image";
    return false;
  }
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixels) {
    out.error = "image size out of range";
    return false;
  }
  out.width = w;
  out.height = h;
  return true;
}

}  // namespace

DecodedImage measure_image(std::span<const std::uint8_t> bytes) {
  DecodedImage out;
  if (!read_header(bytes, out)) out.width = out.height = 0;
  return out;
}

DecodedImage decode_image(std::span<const std::uint8_t> bytes) {
  DecodedImage out;
  if (!read_header(bytes, out)) {
    out.width = out.height = 0;
    return out;
  }
  int w = 0, h = 0, comp = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    out = {};
    out.error = reason ? reason : "cannot decode";
    return out;
  }
  out.width = w;
  out.height = h;
  const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  out.rgba.assign(pixels, pixels + size);
  stbi_image_free(pixels);
  return out;
}

}  // namespace engine
