// Rasterised glyphs packed into shared texture pages (premultiplied white with coverage as alpha),
// so the text of many labels goes out in one draw call.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Texture.h"
#include "text/Font.h"

namespace engine::detail {

struct AtlasGlyph {
  Texture* texture = nullptr;  // null for glyphs without ink (spaces)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0, x0 = 0, y0 = 0;  // bitmap box in device pixels, y down
};

class GlyphAtlas {
 public:
  static GlyphAtlas& instance();
  // The glyph at `pixel_size` device pixels per em, rasterised on first use.
  const AtlasGlyph& glyph(const Font& font, int glyph, float pixel_size);

 private:
  struct Page {
    std::shared_ptr<Texture> texture;
    int shelf_x = 0, shelf_y = 0, shelf_h = 0;
  };
  bool place(int w, int h, Page*& page, int& x, int& y);

  static constexpr int kPageSize = 1024;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace engine::detail
