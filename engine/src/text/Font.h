// TrueType fonts through stb_truetype: loading (cached by path), metrics, glyph lookup and
// rasterising. Drawing is the glyph atlas's and the label's business.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

class Font {
 public:
  // Cached; null and one log line when the file is missing, not a font, or a font whose tables
  // point outside the file (FontCheck). Such a file is remembered (and not read again) until
  // forget_missing().
  static std::shared_ptr<Font> load(const std::string& path);
  // Files may have arrived since (a font fetched on demand): look again next time.
  static void forget_missing();
  // Drops the cached font of `path` (labels that use it keep their copy); the next load reads
  // the file again.
  static void unload(const std::string& path);
  ~Font();

  int id() const { return id_; }
  // 0 when the font has no glyph for the code point.
  int glyph_index(uint32_t codepoint) const;
  // Metrics at `size` pixels per em.
  float scale(float size) const;
  float ascent(float size) const;
  float descent(float size) const;  // negative
  float line_height(float size) const;
  float advance(int glyph, float size) const;
  float kerning(int glyph1, int glyph2, float size) const;
  // Coverage bitmap of a glyph at `size` pixels per em; the box is relative to the pen position
  // on the baseline, y down as in the bitmap.
  struct Bitmap {
    int width = 0, height = 0, x0 = 0, y0 = 0;
    std::vector<uint8_t> coverage;
  };
  Bitmap rasterize(int glyph, float size) const;

  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl, int id);

 private:
  std::unique_ptr<Impl> impl_;
  int id_;
};

}  // namespace engine::detail
