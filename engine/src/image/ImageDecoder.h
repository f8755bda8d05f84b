// The one picture decoder of the engine: PNG through stb_image, JPEG through libjpeg-turbo.
// stb_image's JPEG reader misbehaves on crafted files (our image fuzzer found a use after free),
// and pictures reach us from the network, so JPEG goes to the decoder that is built for hostile
// input. Other formats are refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/Image.h"

namespace engine::detail {

// Largest side of a picture we decode; also the smallest texture limit of the GPUs we target.
constexpr int kMaxImageSide = 8192;

// False, with `error` saying why, when the bytes are no PNG or JPEG, or an absurdly large one;
// `image` is then empty. Logs nothing: callers name the source.
bool decode_picture(std::span<const std::uint8_t> bytes, Image& image, std::string& error);

}  // namespace engine::detail
