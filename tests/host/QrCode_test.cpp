#include "host/QrCode.h"

#include <gtest/gtest.h>

namespace {

// Whether the module at (mx, my) of the code (quiet zone excluded) is dark.
bool dark(const host::Pixels& p, int module_px, int quiet, int mx, int my) {
  int x = (mx + quiet) * module_px + module_px / 2;
  int y = (my + quiet) * module_px + module_px / 2;
  return p.data[static_cast<std::size_t>(y * p.width + x)] == 0;
}

TEST(QrCode, CrispModulesInsideAQuietZone) {
  const int module_px = 6, quiet = 4;
  auto code = host::render_qr_code("https://felt.invalid/share?from=desktop", module_px, quiet);
  ASSERT_TRUE(code);
  ASSERT_TRUE(code->valid());
  EXPECT_EQ(code->channels, 1);
  EXPECT_EQ(code->width, code->height);
  ASSERT_EQ(code->width % module_px, 0);
  int modules = code->width / module_px - 2 * quiet;
  EXPECT_EQ((modules - 17) % 4, 0) << "a QR code is 17 + 4 * version modules wide";

  // Only black and white, and every module one flat square.
  for (int y = 0; y < code->height; ++y)
    for (int x = 0; x < code->width; ++x) {
      auto v = code->data[static_cast<std::size_t>(y * code->width + x)];
      ASSERT_TRUE(v == 0 || v == 255);
      int mx0 = x / module_px * module_px, my0 = y / module_px * module_px;
      ASSERT_EQ(v, code->data[static_cast<std::size_t>(my0 * code->width + mx0)]) << x << "," << y;
      bool in_quiet = x < quiet * module_px || y < quiet * module_px ||
                      x >= code->width - quiet * module_px || y >= code->height - quiet * module_px;
      if (in_quiet) {
        ASSERT_EQ(v, 255) << "quiet zone at " << x << "," << y;
      }
    }

  // The three finder patterns: a dark ring, a light ring, a dark 3x3 centre.
  for (auto [ox, oy] : {std::pair{0, 0}, std::pair{modules - 7, 0}, std::pair{0, modules - 7}}) {
    EXPECT_TRUE(dark(*code, module_px, quiet, ox, oy));
    EXPECT_TRUE(dark(*code, module_px, quiet, ox + 6, oy + 6));
    EXPECT_FALSE(dark(*code, module_px, quiet, ox + 1, oy + 1));
    EXPECT_TRUE(dark(*code, module_px, quiet, ox + 3, oy + 3));
  }
}

TEST(QrCode, NothingForTextsThatCannotBeEncoded) {
  EXPECT_FALSE(host::render_qr_code(""));
  EXPECT_FALSE(host::render_qr_code(std::string(5000, 'x'))) << "beyond the largest QR code";
}

}  // namespace
