#include "text/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "core/ResourceFiles.h"
#include "text/FontCheck.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine::detail {

struct Font::Impl {
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  int glyph_count = 0;
  int ascent = 0, descent = 0, line_gap = 0;

  // Glyph indices come from the font's own tables; one past its glyphs is none.
  int known(int glyph) const { return glyph >= 0 && glyph < glyph_count ? glyph : 0; }
  mutable std::unordered_map<uint32_t, int> glyphs;
};

Font::Font(std::unique_ptr<Impl> impl, int id) : impl_(std::move(impl)), id_(id) {}
Font::~Font() = default;

namespace {
std::unordered_set<std::string>& missing_fonts() {
  static std::unordered_set<std::string> missing;
  return missing;
}
std::unordered_map<std::string, std::shared_ptr<Font>>& loaded_fonts() {
  static std::unordered_map<std::string, std::shared_ptr<Font>> cache;
  return cache;
}
}  // namespace

void Font::forget_missing() {
  missing_fonts().clear();
}

void Font::unload(const std::string& path) {
  loaded_fonts().erase(path);
  missing_fonts().erase(path);
}

std::shared_ptr<Font> Font::load(const std::string& path) {
  auto& cache = loaded_fonts();
  static int next_id = 1;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  if (missing_fonts().count(path)) return nullptr;
  auto impl = std::make_unique<Impl>();
  if (!read_resource_bytes(path, impl->data) || impl->data.empty()) {
    missing_fonts().insert(path);
    return nullptr;
  }
  // stb reads where the font's tables point without looking at the file's length: a file is
  // only handed to it once every table it will read is known to lie inside the file. A bad file
  // is then treated as a missing one, so labels fall back to the next font of their chain.
  std::string why;
  const std::optional<FontFacts> facts = FontCheck::check(impl->data.data(), impl->data.size(), &why);
  if (!facts || !stbtt_InitFont(&impl->info, impl->data.data(), facts->font_offset)) {
    detail::warnf("font", "%s is not a usable font: %s", path.c_str(),
                  facts ? "its tables are not ones this engine reads" : why.c_str());
    missing_fonts().insert(path);
    return nullptr;
  }
  impl->glyph_count = facts->glyph_count;
  if (facts->cff_length > 0) {
    // stb sizes the CFF table as 512 MB; reads past the real table stop at its end instead.
    impl->info.cff.size = static_cast<int>(facts->cff_length);
    if (impl->info.fdselect.size > 0)
      impl->info.fdselect.size = static_cast<int>(facts->cff_length - facts->fdselect_offset);
  }
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->line_gap);
  auto font = std::make_shared<Font>(std::move(impl), next_id++);
  cache.emplace(path, font);
  return font;
}

int Font::glyph_index(uint32_t cp) const {
  auto it = impl_->glyphs.find(cp);
  if (it != impl_->glyphs.end()) return it->second;
  const int g = impl_->known(stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)));
  impl_->glyphs.emplace(cp, g);
  return g;
}

float Font::scale(float size) const {
  return stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}
float Font::ascent(float size) const {
  return impl_->ascent * scale(size);
}
float Font::descent(float size) const {
  return impl_->descent * scale(size);
}
float Font::line_height(float size) const {
  return (impl_->ascent - impl_->descent + impl_->line_gap) * scale(size);
}

float Font::advance(int glyph, float size) const {
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, impl_->known(glyph), &adv, &lsb);
  return adv * scale(size);
}

float Font::kerning(int g1, int g2, float size) const {
  return stbtt_GetGlyphKernAdvance(&impl_->info, impl_->known(g1), impl_->known(g2)) * scale(size);
}

Font::Bitmap Font::rasterize(int glyph, float size) const {
  Bitmap b;
  glyph = impl_->known(glyph);
  const float s = scale(size);
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
  b.width = x1 - x0;
  b.height = y1 - y0;
  b.x0 = x0;
  b.y0 = y0;
  // No real glyph's ink reaches four ems; a box beyond that is a font's bad bounds, and would
  // cost seconds of rasterising and compositing for every label that shows it.
  const float most = std::min(4096.0f, std::ceil(size * 4) + 8);
  if (b.width <= 0 || b.height <= 0 || b.width > most || b.height > most) {
    b.width = b.height = 0;
    return b;
  }
  b.coverage.resize(static_cast<size_t>(b.width) * b.height);
  stbtt_MakeGlyphBitmap(&impl_->info, b.coverage.data(), b.width, b.height, b.width, s, s, glyph);
  return b;
}

}  // namespace engine::detail
