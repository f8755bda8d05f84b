// Every text the game can show has a glyph in the fonts it ships: a missing face shows as empty
// boxes on screen, which no other check notices.

#include "CsvReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

const fs::path kRes = FELT_RES_DIR;

std::vector<uint32_t> code_points(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

struct Face {
  std::string bytes;
  stbtt_fontinfo info;
};

TEST(FontCoverage, EveryTextHasItsGlyphs) {
  // The label fallback chain, in the order the game gives it.
  std::vector<Face> faces(3);
  const char* files[] = {"DejaVuSans.ttf", "DroidSansFallbackFull.ttf", "NanumGothic.ttf"};
  for (size_t i = 0; i < faces.size(); ++i) {
    faces[i].bytes = restest::read_file((kRes / "font" / files[i]).string());
    const auto* data = reinterpret_cast<const unsigned char*>(faces[i].bytes.data());
    ASSERT_TRUE(stbtt_InitFont(&faces[i].info, data, stbtt_GetFontOffsetForIndex(data, 0))) << files[i];
  }
  auto covered = [&](uint32_t cp) {
    if (cp < 0x20 || cp == 0x200B) return true;  // line breaks and the like draw nothing
    for (Face& f : faces)
      if (stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp)) != 0) return true;
    return false;
  };
  std::optional<restest::Table> support =
      restest::read_table(restest::read_file((kRes / "conf/language_support.csv").string()));
  std::optional<restest::Table> strings =
      restest::read_table(restest::read_file((kRes / "conf/language_strings.csv").string()));
  ASSERT_TRUE(support && strings);
  for (auto& lang : support->rows) {
    std::vector<std::string> texts = {lang["name"]};  // the chooser shows every language's own name
    for (auto& row : strings->rows) texts.push_back(row[lang["field"]]);
    for (const std::string& text : texts)
      for (uint32_t cp : code_points(text))
        EXPECT_TRUE(covered(cp)) << lang["field"] << ": U+" << std::hex << cp << " in \"" << text << "\"";
  }
}

}  // namespace
