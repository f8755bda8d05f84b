// Picture decoding: what the engine accepts from files and downloads, and what it refuses.
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/ImageDecoder.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using engine::Image;

Image gradient(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = 90;
      p[3] = 255;
    }
  return img;
}

std::vector<uint8_t> png_bytes(const Image& img) {
  const auto path =
      std::filesystem::temp_directory_path() / ("felt_image_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(engine::save_png(img, path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

std::vector<uint8_t> jpeg_bytes(const Image& img) {
  std::vector<uint8_t> out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, img.width, img.height, 4, img.rgba.data(), 95);
  return out;
}

TEST(ImageDecoding, PngAndJpegGiveTheirPixels) {
  const Image src = gradient(32, 16);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int tolerance;  // JPEG is lossy
  } cases[] = {{"png", png_bytes(src), 0}, {"jpeg", jpeg_bytes(src), 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Image out = engine::decode_image(c.bytes, c.what);
    ASSERT_EQ(out.width, 32);
    ASSERT_EQ(out.height, 16);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 15}, {16, 8}}) {
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(out.pixel(x, y)[k], src.pixel(x, y)[k], c.tolerance) << "pixel " << x << "," << y;
    }
  }
}

TEST(ImageDecoding, RefusesWhatIsNoSoundPicture) {
  std::vector<uint8_t> png = png_bytes(gradient(8, 8));
  // The first chunk after the header (IHDR is 13 bytes, so the next one starts at 33) claims a
  // gigabyte: the decoder must not go looking for it.
  std::vector<uint8_t> lying = png;
  lying[33] = 0x40;
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> jpeg = jpeg_bytes(gradient(8, 8));
  std::vector<uint8_t> broken_jpeg(jpeg.begin(), jpeg.begin() + 20);
  const std::vector<uint8_t> bmp = {'B', 'M', 0x3a, 0, 0, 0, 0, 0, 0, 0, 0x36, 0,
                                    0,   0,   0x28, 0, 0, 0, 1, 0, 0, 0, 1,    0};
  const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  struct Case {
    const char* what;
    const std::vector<uint8_t>& bytes;
  } cases[] = {{"png chunk longer than the data", lying},
               {"png cut in half", truncated},
               {"jpeg cut after its header", broken_jpeg},
               {"bmp", bmp},
               {"gif", gif},
               {"nothing", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(engine::decode_image(c.bytes, c.what).empty());
  }
}

// Empty IDAT chunks are legal (the data may be split anywhere, also into nothing); one before the
// first real one once made the PNG reader copy from an empty buffer it had not allocated.
TEST(ImageDecoding, EmptyIdatChunksAreHarmless) {
  const Image src = gradient(8, 8);
  std::vector<uint8_t> png = png_bytes(src);
  const std::vector<uint8_t> empty_idat = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
  png.insert(png.begin() + 33, empty_idat.begin(), empty_idat.end());  // right after IHDR
  const Image out = engine::decode_image(png, "empty IDAT");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.rgba, src.rgba);
}

// A picture whose header claims another size than it holds: the data stays that of the small
// picture, so only a decoder that believed the header would ask for the memory.
std::vector<uint8_t> png_claiming(int w, int h) {
  std::vector<uint8_t> png = png_bytes(gradient(8, 8));
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(static_cast<uint32_t>(w) >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(static_cast<uint32_t>(h) >> (24 - 8 * i));
  }
  return png;
}

std::vector<uint8_t> jpeg_claiming(int w, int h) {
  std::vector<uint8_t> jpeg = jpeg_bytes(gradient(8, 8));
  for (size_t at = 2; at + 9 < jpeg.size(); at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])) {
    if (jpeg[at + 1] != 0xC0) continue;
    jpeg[at + 5] = static_cast<uint8_t>(h >> 8);
    jpeg[at + 6] = static_cast<uint8_t>(h);
    jpeg[at + 7] = static_cast<uint8_t>(w >> 8);
    jpeg[at + 8] = static_cast<uint8_t>(w);
    break;
  }
  return jpeg;
}

// A download may bound the decoded size: the header's width, height and pixel count are judged
// before any decoder allocates, and a picture inside the bounds still decodes.
TEST(ImageDecoding, LimitsAreJudgedOnTheHeaderBeforeDecoding) {
  using engine::detail::PictureLimits;
  const PictureLimits preview{64, 40 * 10};
  const std::vector<uint8_t> wide_png = png_bytes(gradient(40, 10));
  const std::vector<uint8_t> wide_jpeg = jpeg_bytes(gradient(40, 10));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    PictureLimits limits;
    const char* error;  // empty: decodes
  } cases[] = {
      {"png at the limits", wide_png, preview, ""},
      {"jpeg at the limits", wide_jpeg, preview, ""},
      {"png wider than allowed", wide_png, {32, 1000}, "picture of 40 x 10 pixels is over the limit"},
      {"jpeg wider than allowed", wide_jpeg, {32, 1000}, "picture of 40 x 10 pixels is over the limit"},
      {"png of more pixels than allowed", wide_png, {64, 399}, "picture of 40 x 10 pixels is over the limit"},
      {"jpeg of more pixels than allowed",
       wide_jpeg,
       {64, 399},
       "picture of 40 x 10 pixels is over the limit"},
      {"png claiming 8192 x 8192",
       png_claiming(8192, 8192),
       {4096, 1 << 22},
       "picture of 8192 x 8192 pixels"},
      {"png claiming 2^31 x 1", png_claiming(INT32_MAX, 1), {}, "is over the limit"},
      {"jpeg claiming 60000 x 60000", jpeg_claiming(60000, 60000), {}, "picture of 60000 x 60000 pixels"},
      {"png claiming no rows", png_claiming(8, 0), {}, "is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Image image;
    std::string error;
    const bool ok = engine::detail::decode_picture(c.bytes, image, error, c.limits);
    if (*c.error == 0) {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(image.width, 40);
      EXPECT_EQ(image.height, 10);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(image.empty());
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(ImageDecoding, HeaderSizeIsReadWithoutDecoding) {
  std::vector<uint8_t> jpeg = jpeg_bytes(gradient(40, 10));
  std::vector<uint8_t> no_frame(jpeg.begin(), jpeg.begin() + 4);  // SOI and half a segment
  std::vector<uint8_t> png = png_bytes(gradient(40, 10));
  std::vector<uint8_t> cut_png(png.begin(), png.begin() + 20);  // the height is missing
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool read;
    int w, h;
  } cases[] = {{"png", png, true, 40, 10},
               {"jpeg", jpeg, true, 40, 10},
               {"crafted png", png_claiming(8192, 4096), true, 8192, 4096},
               {"jpeg without its frame", no_frame, false, 0, 0},
               {"png cut inside its header", cut_png, false, 0, 0},
               {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int w = 0, h = 0;
    ASSERT_EQ(engine::detail::picture_header_size(c.bytes, w, h), c.read);
    if (!c.read) continue;
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

}  // namespace
