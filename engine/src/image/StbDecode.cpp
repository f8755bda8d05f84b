#include "image/StbDecode.h"

#include <climits>

#include "image/JpegDecoder.h"

// Third-party code: its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if FELT_STB_JPEG
#define STBI_ONLY_JPEG
#endif
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine::detail {

bool stb_decode(std::span<const std::uint8_t> bytes, const PictureLimits& limits, Image& image,
                std::string& error, const char* format) {
  auto broken = [&] {
    error = stbi_failure_reason() ? stbi_failure_reason() : std::string("broken ") + format;
    return false;
  };
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "data too large";
    return false;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  // The header is checked first: a hostile one could otherwise ask for gigabytes.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &comp)) return broken();
  if (!picture_size_ok(w, h, limits, error)) return false;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &comp, 4);
  if (!pixels) return broken();
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine::detail
