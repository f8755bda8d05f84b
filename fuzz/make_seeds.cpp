// Writes the binary seeds of the fuzz corpora (small PNG and JPEG pictures) into the directory
// given, so that no binary file needs to live in the repository.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "image_decode";
  std::filesystem::create_directories(dir);
  const int w = 6, h = 4;
  std::vector<unsigned char> rgba(w * h * 4);
  for (int i = 0; i < w * h; ++i) {
    rgba[i * 4 + 0] = static_cast<unsigned char>(i * 10);
    rgba[i * 4 + 1] = static_cast<unsigned char>(255 - i * 10);
    rgba[i * 4 + 2] = 128;
    rgba[i * 4 + 3] = static_cast<unsigned char>(i % 2 ? 255 : 100);
  }
  bool ok = stbi_write_png((dir / "seed.png").string().c_str(), w, h, 4, rgba.data(), w * 4) != 0;
  ok = stbi_write_jpg((dir / "seed.jpg").string().c_str(), w, h, 4, rgba.data(), 80) != 0 && ok;
  return ok ? 0 : 1;
}
