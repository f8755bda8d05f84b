#pragma once
// stb_image, compiled once for the engine. It always reads PNG; the browser build, which has no
// libjpeg-turbo, has it read JPEG as well (FELT_STB_JPEG). The desktop leaves stb's JPEG reader
// out altogether: crafted files made it read freed memory.

#include <cstdint>
#include <span>
#include <string>

#include "engine/Image.h"
#include "image/ImageDecoder.h"

namespace engine::detail {

// Reads the size from the header, refuses it unless `limits` allow it, then decodes to RGBA.
// False, with `error` saying why, and `image` untouched, on failure; `format` names the format
// in the message for a broken file ("PNG").
bool stb_decode(std::span<const std::uint8_t> bytes, const PictureLimits& limits, Image& image,
                std::string& error, const char* format);

}  // namespace engine::detail
