#pragma once
// What both sprite-sheet readers (pugixml's and our own PlistXml) do once they have the texts of
// a property list: the formats they know, the keys of a frame, and how a frame is built from its
// texts and checked. Each reader only finds the texts.

#include <string>

#include "engine/SpriteFrameCache.h"

namespace engine::detail {

// The keys of one frame's dict; the third format renamed them.
struct SheetFrameKeys {
  const char* rect;
  const char* offset;
  const char* source_size;
  const char* rotated;
};
const SheetFrameKeys& sheet_frame_keys(int format);

// False, with one warning naming the sheet, for a format neither reader knows.
bool sheet_format_ok(int format, const std::string& what);

// The texts of one frame's dict, as a reader found them ("" for a missing key).
struct SheetFrameTexts {
  std::string name;
  const char* rect;
  const char* offset;
  const char* source_size;
  bool rotated;
};

// Appends the frame to `out`; false, with one warning naming the sheet and the frame, when a value
// is not the right count of numbers or a size is negative.
bool add_sheet_frame(SheetFrameTexts texts, const std::string& what, SheetDescription& out);

}  // namespace engine::detail
