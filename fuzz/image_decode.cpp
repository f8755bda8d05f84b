// Fuzzes image decoding: level previews arrive from the network, so any bytes must give either a
// well-formed image or an empty one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/Image.h"
#include "engine/io/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet =
      (engine::set_log_sink([](engine::LogLevel, std::string_view, std::string_view) {}), true);
  (void)quiet;
  engine::Image image = engine::decode_image(std::span<const uint8_t>(data, size), "fuzz");
  if (!image.empty() && image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    __builtin_trap();
  return 0;
}
