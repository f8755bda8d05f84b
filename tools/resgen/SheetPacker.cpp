#include "SheetPacker.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace resgen {

namespace {
constexpr int kPad = 1;  // extruded pixels on each side
constexpr int kGap = 2;  // transparent pixels between neighbours

struct Placement {
  size_t index;
  int x, y;
};

// Places every input on shelves of the given width; returns the height used.
int shelf_pack(const std::vector<SheetInput>& in, const std::vector<size_t>& order, int width,
               std::vector<Placement>& out) {
  out.clear();
  int x = kGap, y = kGap, shelfH = 0;
  for (size_t i : order) {
    int w = in[i].image.w + 2 * kPad, h = in[i].image.h + 2 * kPad;
    if (w + 2 * kGap > width) return -1;
    if (x + w + kGap > width) {
      x = kGap;
      y += shelfH + kGap;
      shelfH = 0;
    }
    out.push_back({i, x + kPad, y + kPad});
    x += w + kGap;
    shelfH = std::max(shelfH, h);
  }
  return y + shelfH + kGap;
}
}  // namespace

Sheet pack_sheet(std::vector<SheetInput> inputs) {
  std::vector<size_t> order(inputs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (inputs[a].image.h != inputs[b].image.h) return inputs[a].image.h > inputs[b].image.h;
    if (inputs[a].image.w != inputs[b].image.w) return inputs[a].image.w > inputs[b].image.w;
    return inputs[a].key < inputs[b].key;
  });
  std::vector<Placement> places;
  int width = 256, height = -1;
  for (; width <= 4096; width *= 2) {
    height = shelf_pack(inputs, order, width, places);
    if (height > 0 && height <= width) break;
  }
  if (height <= 0 || width > 4096) throw std::runtime_error("sheet: the pictures do not fit in 4096 x 4096");
  height = (height + 3) / 4 * 4;

  Sheet sheet;
  sheet.image = Image(width, height);
  for (const Placement& p : places) {
    const Image& src = inputs[p.index].image;
    // Copy with the border pixels repeated once outwards.
    for (int y = -kPad; y < src.h + kPad; ++y) {
      int sy = std::clamp(y, 0, src.h - 1);
      for (int x = -kPad; x < src.w + kPad; ++x) {
        int sx = std::clamp(x, 0, src.w - 1);
        const uint8_t* s = src.at(sx, sy);
        uint8_t* d = sheet.image.at(p.x + x, p.y + y);
        std::copy(s, s + 4, d);
      }
    }
    sheet.frames.push_back({inputs[p.index].key, p.x, p.y, src.w, src.h});
  }
  std::sort(sheet.frames.begin(), sheet.frames.end(),
            [](const PackedFrame& a, const PackedFrame& b) { return a.key < b.key; });
  for (size_t i = 1; i < sheet.frames.size(); ++i)
    if (sheet.frames[i].key == sheet.frames[i - 1].key)
      throw std::runtime_error("sheet: two pictures share the frame name " + sheet.frames[i].key);
  return sheet;
}

std::string sheet_plist(const Sheet& sheet, const std::string& textureFile) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  out += "  <key>frames</key>\n  <dict>\n";
  char buf[2048];
  for (const PackedFrame& f : sheet.frames) {
    std::snprintf(buf, sizeof buf,
                  "    <key>%s</key>\n    <dict>\n"
                  "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                  "      <key>offset</key><string>{0,0}</string>\n"
                  "      <key>rotated</key><false/>\n"
                  "      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n"
                  "      <key>sourceSize</key><string>{%d,%d}</string>\n"
                  "      <key>textureRect</key><string>{{%d,%d},{%d,%d}}</string>\n"
                  "      <key>spriteOffset</key><string>{0,0}</string>\n"
                  "      <key>textureRotated</key><false/>\n"
                  "      <key>spriteSize</key><string>{%d,%d}</string>\n"
                  "      <key>spriteSourceSize</key><string>{%d,%d}</string>\n"
                  "    </dict>\n",
                  f.key.c_str(), f.x, f.y, f.w, f.h, f.w, f.h, f.w, f.h, f.x, f.y, f.w, f.h, f.w, f.h, f.w,
                  f.h);
    out += buf;
  }
  out += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  std::snprintf(buf, sizeof buf,
                "    <key>format</key><integer>3</integer>\n"
                "    <key>realTextureFileName</key><string>%s</string>\n"
                "    <key>size</key><string>{%d,%d}</string>\n"
                "    <key>textureFileName</key><string>%s</string>\n",
                textureFile.c_str(), sheet.image.w, sheet.image.h, textureFile.c_str());
  out += buf;
  out += "  </dict>\n</dict>\n</plist>\n";
  return out;
}

}  // namespace resgen
