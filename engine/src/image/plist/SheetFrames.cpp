#include "image/plist/SheetFrames.h"

#include <utility>

#include "core/ResourceFiles.h"
#include "image/SheetNumbers.h"

namespace engine::detail {

const SheetFrameKeys& sheet_frame_keys(int format) {
  static constexpr SheetFrameKeys OLDER = {"frame", "offset", "sourceSize", "rotated"};
  static constexpr SheetFrameKeys THIRD = {"textureRect", "spriteOffset", "spriteSourceSize",
                                           "textureRotated"};
  return format == 3 ? THIRD : OLDER;
}

bool sheet_format_ok(int format, const std::string& what) {
  if (format >= 1 && format <= 3) return true;
  warnf("sheet", "%s has unsupported format %d", what.c_str(), format);
  return false;
}

bool add_sheet_frame(SheetFrameTexts texts, const std::string& what, SheetDescription& out) {
  float r[4], o[2], s[2];
  if (!parse_sheet_numbers(texts.rect, r, 4) || !parse_sheet_numbers(texts.offset, o, 2) ||
      !parse_sheet_numbers(texts.source_size, s, 2) || r[2] < 0 || r[3] < 0 || s[0] < 0 || s[1] < 0) {
    warnf("sheet", "%s has a bad frame %s", what.c_str(), texts.name.c_str());
    return false;
  }
  SheetFrame f;
  f.name = std::move(texts.name);
  f.rect = {r[0], r[1], r[2], r[3]};
  f.offset = {o[0], o[1]};
  f.original_size = {s[0], s[1]};
  f.rotated = texts.rotated;
  out.frames.push_back(std::move(f));
  return true;
}

}  // namespace engine::detail
