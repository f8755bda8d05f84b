#pragma once
// Packs named pictures into one sheet image and describes it as a sprite-sheet plist
// (metadata format 3; each frame gives frame, offset, rotated, sourceColorRect, sourceSize and
// the same facts under the textureRect/spriteSize/... names).

#include "Canvas.h"

#include <string>
#include <vector>

namespace resgen {

struct SheetInput {
  std::string key;  // frame key as the screens name it
  Image image;
};

struct PackedFrame {
  std::string key;
  int x, y, w, h;
};

struct Sheet {
  Image image;
  std::vector<PackedFrame> frames;  // in key order
};

// Shelf packing, tallest first, with a one-pixel extruded border and a gap around every frame
// so that filtering never bleeds between neighbours. Deterministic for a given input.
Sheet pack_sheet(std::vector<SheetInput> inputs);
std::string sheet_plist(const Sheet& sheet, const std::string& textureFile);

}  // namespace resgen
