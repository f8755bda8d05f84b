// JPEG through libjpeg-turbo, the decoder built for hostile input (desktop builds).
#include <turbojpeg.h>

#include "image/ImageDecoder.h"
#include "image/JpegDecoder.h"

namespace engine::detail {

bool decode_jpeg(std::span<const std::uint8_t> bytes, const PictureLimits& limits, Image& image,
                 std::string& error) {
  tjhandle tj = tjInitDecompress();
  if (!tj) {
    error = "JPEG decoder unavailable";
    return false;
  }
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  bool ok = tjDecompressHeader3(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h,
                                &subsampling, &colorspace) == 0;
  if (!ok) {
    error = tjGetErrorStr2(tj);
  } else if ((ok = picture_size_ok(w, h, limits, error))) {
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Warnings (a truncated but readable file) still give a picture; errors do not.
    const int rc = tjDecompress2(tj, bytes.data(), static_cast<unsigned long>(bytes.size()),
                                 image.rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_ACCURATEDCT);
    ok = rc == 0 || tjGetErrorCode(tj) == TJERR_WARNING;
    if (ok) {
      image.width = w;
      image.height = h;
    } else {
      error = tjGetErrorStr2(tj);
    }
  }
  tjDestroy(tj);
  if (!ok) image = {};
  return ok;
}

}  // namespace engine::detail
