#pragma once
// The JPEG half of the picture decoder, from the backend the build chose: libjpeg-turbo on the
// desktop (image/jpeg/turbo). The browser build (image/jpeg/stb) decodes only our own bundled
// pictures this way; pictures from the network are decoded by the browser itself (net/fetch).

#include <cstdint>
#include <span>
#include <string>

#include "engine/Image.h"
#include "image/ImageDecoder.h"

namespace engine::detail {

bool decode_jpeg(std::span<const std::uint8_t> bytes, const PictureLimits& limits, Image& image,
                 std::string& error);

}  // namespace engine::detail
