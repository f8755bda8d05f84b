#pragma once
// Decoding of downloaded pictures (PNG and JPEG) into the
// RGBA of an HttpImage. Textures are made elsewhere from that.

#include <cstdint>
#include <span>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine::detail {

// False, with `error` saying why, when the bytes are no picture or one larger than the request
// allows; the image is then left empty. Logs nothing: the caller names the URL.
bool decode_http_image(std::span<const std::uint8_t> bytes, const HttpRequest& request, HttpImage& image,
                       std::string& error);

}  // namespace engine::detail
