#include "host/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
// Static, so that another library of the program may carry its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "host/AtomicFile.h"

namespace host {
namespace {

void append_to_string(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string encode_png(const Pixels& pixels) {
  std::string out;
  if (!pixels.valid()) return out;
  if (!stbi_write_png_to_func(append_to_string, &out, pixels.width, pixels.height, pixels.channels,
                              pixels.data.data(), pixels.width * pixels.channels))
    out.clear();
  return out;
}

bool save_png(const std::filesystem::path& path, const Pixels& pixels, std::string* error) {
  std::string png = encode_png(pixels);
  if (png.empty()) {
    if (error) *error = "no picture to write to " + path.string();
    return false;
  }
  return write_file_atomically(path, png, error);
}

}  // namespace host
