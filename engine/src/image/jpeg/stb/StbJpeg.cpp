// JPEG through stb_image, for the browser build, which has no libjpeg-turbo. It only ever sees
// the pictures of our own resource tree: downloaded pictures are decoded by the browser.
#include "image/JpegDecoder.h"
#include "image/StbDecode.h"

namespace engine::detail {

bool decode_jpeg(std::span<const std::uint8_t> bytes, const PictureLimits& limits, Image& image,
                 std::string& error) {
  return stb_decode(bytes, limits, image, error, "JPEG");
}

}  // namespace engine::detail
