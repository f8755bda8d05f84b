#include "host/QrCode.h"

#include <string>

#include <qrencode.h>

namespace host {

std::optional<Pixels> render_qr_code(std::string_view text, int module_pixels, int quiet_modules) {
  if (text.empty() || module_pixels < 1 || quiet_modules < 0) return std::nullopt;
  std::string owned(text);  // the encoder wants a NUL-terminated text
  QRcode* code = QRcode_encodeString8bit(owned.c_str(), 0, QR_ECLEVEL_M);
  if (code == nullptr) return std::nullopt;

  const int modules = code->width + 2 * quiet_modules;
  Pixels pixels;
  pixels.width = pixels.height = modules * module_pixels;
  pixels.channels = 1;
  pixels.data.assign(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height), 0xff);
  for (int my = 0; my < code->width; ++my) {
    for (int mx = 0; mx < code->width; ++mx) {
      // Bit 0 of each byte says whether the module is dark.
      if ((code->data[my * code->width + mx] & 1) == 0) continue;
      int x0 = (mx + quiet_modules) * module_pixels;
      int y0 = (my + quiet_modules) * module_pixels;
      for (int y = y0; y < y0 + module_pixels; ++y)
        for (int x = x0; x < x0 + module_pixels; ++x)
          pixels.data[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) +
                      static_cast<std::size_t>(x)] = 0;
    }
  }
  QRcode_free(code);
  return pixels;
}

}  // namespace host
