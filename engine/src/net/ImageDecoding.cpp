#include "net/ImageDecoding.h"

#include "image/ImageDecoder.h"

namespace engine::detail {

bool decode_http_image(std::span<const std::uint8_t> bytes, const HttpRequest& request, HttpImage& image,
                       std::string& error) {
  image = {};
  Image decoded;
  if (!decode_picture(bytes, decoded, error, {request.max_image_side, request.max_image_pixels}))
    return false;
  image.width = decoded.width;
  image.height = decoded.height;
  image.rgba = std::move(decoded.rgba);
  return true;
}

}  // namespace engine::detail
