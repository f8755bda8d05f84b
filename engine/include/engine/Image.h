// Decoded images in memory: RGBA, 8 bits per channel, rows from the top, not premultiplied.
// Decoding and encoding are kept apart from textures, so headless runs still learn image sizes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel (x, y) counted from the top-left corner; the caller keeps x and y inside the image.
  const uint8_t* pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// PNG, JPEG and the other formats stb_image reads. An empty image and one log line on failure;
// `what` names the source in that line.
Image decode_image(std::span<const uint8_t> bytes, const std::string& what);
// Reads and decodes a file; relative paths are resolved against the resource root.
Image load_image(const std::string& path);
// Writes a PNG file (an absolute path or one relative to the working directory). False and one
// log line on failure.
bool save_png(const Image& image, const std::string& path);

}  // namespace engine
