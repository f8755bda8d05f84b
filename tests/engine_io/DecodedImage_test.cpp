#include "engine/io/DecodedImage.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

std::vector<std::uint8_t> three_by_two() {
  // Red, green, blue on top; white, black, half-transparent grey below.
  return {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
          255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};
}

TEST(DecodedImageTest, DecodesPngToRgbaRowsFromTheTop) {
  const auto png = felt_test::make_png(3, 2, three_by_two());
  auto image = engine::decode_image(png);
  ASSERT_TRUE(image.ok()) << image.error;
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.rgba, three_by_two());

  auto measured = engine::measure_image(png);
  ASSERT_TRUE(measured.ok());
  EXPECT_EQ(measured.width, 3);
  EXPECT_EQ(measured.height, 2);
  EXPECT_TRUE(measured.rgba.empty());
}

TEST(DecodedImageTest, BadBytesGiveAnErrorAndNoPixels) {
  auto png = felt_test::make_png(3, 2, three_by_two());
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  // A valid header claiming 100000 x 100000 pixels must be refused before any allocation.
  auto huge = png;
  const std::uint8_t big[4] = {0x00, 0x01, 0x86, 0xa0};  // 100000, big-endian, in IHDR
  std::copy(big, big + 4, huge.begin() + 16);
  std::copy(big, big + 4, huge.begin() + 20);
  const std::vector<std::vector<std::uint8_t>> cases = {{}, {'h', 'e', 'l', 'l', 'o'}, truncated, huge};
  for (const auto& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    auto image = engine::decode_image(bytes);
    EXPECT_FALSE(image.ok());
    EXPECT_FALSE(image.error.empty());
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.rgba.empty());
  }
}

}  // namespace
