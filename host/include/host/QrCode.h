#pragma once

#include <optional>
#include <string_view>

#include "host/Pixels.h"

namespace host {

// A QR code of the text as a grey picture: black modules of `module_pixels` square pixels on
// white, with a white quiet zone of `quiet_modules` modules on every side, so any scanner reads
// it at once. Error correction level M. None when the text is empty or too long for a QR code.
std::optional<Pixels> render_qr_code(std::string_view text, int module_pixels = 8, int quiet_modules = 4);

}  // namespace host
