#pragma once
// Image decoding (PNG, JPEG and the other formats stb_image reads), kept apart from textures:
// headless code needs the sizes, the renderer turns the pixels into a texture.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows from the top, not premultiplied
  std::string error;               // empty on success; otherwise why the bytes are no image

  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

// Decodes to 8-bit RGBA. Logs nothing: the caller knows which file or URL the bytes came from.
DecodedImage decode_image(std::span<const std::uint8_t> bytes);

// Reads only the header: width and height, no pixels (rgba stays empty).
DecodedImage measure_image(std::span<const std::uint8_t> bytes);

}  // namespace engine
