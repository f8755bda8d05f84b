// The one picture decoder of the engine: PNG through stb_image, JPEG through libjpeg-turbo.
// stb_image's JPEG reader misbehaves on crafted files (our image fuzzer found a use after free),
// and pictures reach us from the network, so JPEG goes to the decoder that is built for hostile
// input. Other formats are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/Image.h"

namespace engine::detail {

// Largest side of a picture we decode; also the smallest texture limit of the GPUs we target.
constexpr int kMaxImageSide = 8192;

// How large a picture may be once decoded. Both are read from the header, so a picture over
// them costs nothing to refuse.
struct PictureLimits {
  int max_side = kMaxImageSide;
  std::size_t max_pixels = std::size_t{kMaxImageSide} * kMaxImageSide;
};

// False, with `error` saying why, when the bytes are no PNG or JPEG, or one larger than `limits`
// allow; `image` is then empty. Logs nothing: callers name the source.
bool decode_picture(std::span<const std::uint8_t> bytes, Image& image, std::string& error,
                    const PictureLimits& limits = {});

// The width and height that a PNG's or JPEG's header claims, without decoding anything; false
// when the bytes have no header of either that can be read.
bool picture_header_size(std::span<const std::uint8_t> bytes, int& width, int& height);

// False, with `error` saying why, for a picture that is empty or larger than `limits` allow.
bool picture_size_ok(int w, int h, const PictureLimits& limits, std::string& error);

}  // namespace engine::detail
