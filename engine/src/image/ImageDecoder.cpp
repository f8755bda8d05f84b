#include "image/ImageDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "image/JpegDecoder.h"
#include "image/StbDecode.h"

namespace engine::detail {
namespace {

bool is_jpeg(std::span<const std::uint8_t> b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

bool is_png(std::span<const std::uint8_t> b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

std::uint32_t chunk_length(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}

// stb_image trusts the length of each chunk and grows its buffer to fit before it sees whether
// the bytes are there, so a few hundred hostile bytes can ask for gigabytes. Every chunk must lie
// inside the data we hold.
bool png_chunks_fit(std::span<const std::uint8_t> b) {
  std::size_t at = 8;
  while (at + 12 <= b.size()) {
    const std::uint32_t len = chunk_length(b, at);
    if (len > b.size() - at - 12) return false;
    if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) return true;
    at += 12 + static_cast<std::size_t>(len);
  }
  return false;
}

// stb_image appends each IDAT chunk to a buffer that it only allocates for data, and copies an
// empty first chunk from a null pointer. Empty IDAT chunks carry nothing, so they are left out.
// Call after png_chunks_fit.
bool drop_empty_idat(std::span<const std::uint8_t> b, std::vector<std::uint8_t>& out) {
  auto is = [&](std::size_t at, const char* type) { return std::memcmp(b.data() + at + 4, type, 4) == 0; };
  bool any = false;
  for (std::size_t at = 8; at + 12 <= b.size() && !is(at, "IEND"); at += 12 + chunk_length(b, at))
    any = any || (chunk_length(b, at) == 0 && is(at, "IDAT"));
  if (!any) return false;
  out.assign(b.begin(), b.begin() + 8);
  std::size_t at = 8;
  for (; at + 12 <= b.size() && !is(at, "IEND"); at += 12 + chunk_length(b, at))
    if (chunk_length(b, at) != 0 || !is(at, "IDAT"))
      out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(at + 12 + chunk_length(b, at)));
  out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(at), b.end());  // IEND and what follows
  return true;
}

bool decode_png(std::span<const std::uint8_t> bytes, const PictureLimits& limits, Image& image,
                std::string& error) {
  if (!png_chunks_fit(bytes)) {
    error = "PNG chunks run past the end of the data";
    return false;
  }
  std::vector<std::uint8_t> cleaned;
  if (drop_empty_idat(bytes, cleaned)) bytes = cleaned;
  return stb_decode(bytes, limits, image, error, "PNG");
}

std::uint32_t be16(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 8) | std::uint32_t{b[at + 1]};
}

int as_side(std::uint32_t v) {
  return static_cast<int>(std::min<std::uint32_t>(v, INT_MAX));
}

// A PNG's size stands in its first chunk, which must be IHDR.
bool png_header_size(std::span<const std::uint8_t> b, int& w, int& h) {
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
  w = as_side(chunk_length(b, 16));
  h = as_side(chunk_length(b, 20));
  return true;
}

// A JPEG's size stands in its start-of-frame segment, which comes before the first scan.
bool jpeg_header_size(std::span<const std::uint8_t> b, int& w, int& h) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return false;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a segment
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // the end, or a scan, before any frame
    const std::size_t length = be16(b, at + 2);
    if (length < 2 || length > b.size() - at - 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8) return false;
      h = as_side(be16(b, at + 5));
      w = as_side(be16(b, at + 7));
      return true;
    }
    at += 2 + length;
  }
  return false;
}

}  // namespace

bool picture_header_size(std::span<const std::uint8_t> bytes, int& width, int& height) {
  if (is_png(bytes)) return png_header_size(bytes, width, height);
  if (is_jpeg(bytes)) return jpeg_header_size(bytes, width, height);
  return false;
}

bool picture_size_ok(int w, int h, const PictureLimits& limits, std::string& error) {
  if (w <= 0 || h <= 0) {
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is empty";
    return false;
  }
  const int side = std::min(limits.max_side, kMaxImageSide);
  if (w <= side && h <= side &&
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) <= limits.max_pixels)
    return true;
  error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is over the limit of " +
          std::to_string(side) + " on a side and " + std::to_string(limits.max_pixels) + " pixels";
  return false;
}

bool decode_picture(std::span<const std::uint8_t> bytes, Image& image, std::string& error,
                    const PictureLimits& limits) {
  image = {};
  if (bytes.empty()) {
    error = "empty data";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "data too large";
    return false;
  }
  // Refused on the header's word before any decoder allocates; the decoders check their own
  // reading of it again.
  int w = 0, h = 0;
  if (picture_header_size(bytes, w, h) && !picture_size_ok(w, h, limits, error)) return false;
  if (is_png(bytes)) return decode_png(bytes, limits, image, error);
  if (is_jpeg(bytes)) return decode_jpeg(bytes, limits, image, error);
  error = "neither a PNG nor a JPEG picture";
  return false;
}

}  // namespace engine::detail
