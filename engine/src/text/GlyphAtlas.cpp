/*
 * Rasterizes glyphs on first request and packs them into shared texture pages, left to right in
 * rows. A lookup by font, size and glyph comes first; on a miss the bitmap is placed, uploaded and
 * remembered with its texture coordinates. Only the last page is filled.
 */
#include "text/GlyphAtlas.h"

#include <cmath>
#include <string>

namespace engine::detail {

GlyphAtlas& GlyphAtlas::instance() {
  static GlyphAtlas atlas;
  return atlas;
}

bool GlyphAtlas::place(int w, int h, Page*& page, int& x, int& y) {
  // Anything passing this test fits on an empty page, so the loop below ends after at most one new
  // page.
  if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
  if (pages_.empty()) pages_.push_back({});
  for (;;) {
    Page& p = pages_.back();
    if (!p.texture) {
      Image img;
      img.width = img.height = kPageSize;
      img.rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
      p.texture = Texture::create(std::move(img), "<glyphs " + std::to_string(pages_.size()) + ">");
    }
    if (p.shelf_x + w + 1 > kPageSize) {
      p.shelf_y += p.shelf_h + 1;
      p.shelf_x = 0;
      p.shelf_h = 0;
    }
    if (p.shelf_y + h + 1 <= kPageSize) {
      // One blank texel separates neighbours: a 10-wide glyph at x = 1 moves shelf_x to 11, so the
      // next starts at 12.
      x = p.shelf_x + 1;
      y = p.shelf_y + 1;
      p.shelf_x += w + 1;
      if (h > p.shelf_h) p.shelf_h = h;
      page = &p;
      return true;
    }
    pages_.push_back({});
  }
}

const AtlasGlyph& GlyphAtlas::glyph(const Font& font, int glyph, float pixel_size) {
  // Sizes are kept in quarter pixels: close sizes share their glyphs.
  const auto q = static_cast<uint64_t>(std::lround(pixel_size * 4));
  const uint64_t key = (static_cast<uint64_t>(font.id()) << 48) ^ (q << 24) ^ static_cast<uint64_t>(glyph);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph g;
  // Rasterizes at the rounded size, not the requested one: 12.1 gives q = 48, hence 12.0.
  Font::Bitmap b = font.rasterize(glyph, static_cast<float>(q) / 4);
  Page* page = nullptr;
  int x = 0, y = 0;
  // Empty or oversized bitmaps skip this, and their default entry is cached too.
  if (b.width > 0 && place(b.width, b.height, page, x, y)) {
    std::vector<uint8_t> rgba(b.coverage.size() * 4);
    for (size_t i = 0; i < b.coverage.size(); ++i) {
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = b.coverage[i];
    }
    page->texture->update_region(x, y, b.width, b.height, rgba.data());
    g.texture = page->texture.get();
    g.u0 = static_cast<float>(x) / kPageSize;
    g.v0 = static_cast<float>(y) / kPageSize;
    g.u1 = static_cast<float>(x + b.width) / kPageSize;
    g.v1 = static_cast<float>(y + b.height) / kPageSize;
    g.width = b.width;
    g.height = b.height;
    g.x0 = b.x0;
    g.y0 = b.y0;
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::detail
