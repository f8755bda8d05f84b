// FontCheck: whether stb_truetype can use a font file without reading outside it.
//
// stb_truetype trusts a font's tables: it follows offsets and counts without comparing them with
// the file's length, so a damaged or hostile file reads past its end, loops on a composite glyph
// that contains itself, or trips one of its asserts. This walks everything stb reads for the
// calls the engine makes (metrics, the Unicode character map, kerning from GPOS or kern, glyph
// outlines from glyf or CFF) before stb sees the file, and names the first thing out of place.
//
// Sections: the file and its table directory; the fixed tables (head, hhea, maxp, hmtx); the
// character map; kerning; TrueType outlines; CFF outlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine::detail {

struct FontFacts {
  int font_offset = 0;         // the font's start within a collection, as stbtt_InitFont takes it
  int glyph_count = 0;         // glyphs 0..glyph_count-1 exist; any other index is none
  std::size_t cff_offset = 0;  // the CFF table, when the outlines are CFF (cff_length > 0)
  std::size_t cff_length = 0;
  std::size_t fdselect_offset = 0;  // within the CFF table; 0 when the font has no FDSelect
};

struct FontCheck {
  // Composite glyphs nest no deeper than this, and no glyph expands to more outline points.
  static constexpr int MAX_COMPONENT_DEPTH = 16;
  static constexpr std::size_t MAX_GLYPH_POINTS = 1 << 18;

  // The facts the loader needs when the first font of the file is usable; otherwise none, with
  // the reason in *why ("the loca table runs past the end of the file").
  static std::optional<FontFacts> check(const uint8_t* data, std::size_t size, std::string* why);
};

}  // namespace engine::detail
