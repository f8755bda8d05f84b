// Each class's sprite sheet: the plist agrees with its picture, frames stay inside and apart,
// every class offers the same frames at its own scale, and the documented list is the real one.

#include "CsvReader.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

namespace fs = std::filesystem;

namespace {

const fs::path kRes = FELT_RES_DIR;

struct Rect {
  int x, y, w, h;
};

struct Plist {
  int w = 0, h = 0, format = 0;
  std::string texture;
  std::map<std::string, Rect> frames;
  std::map<std::string, std::string> sourceSize, offset, rotated;
};

pugi::xml_node value_of(pugi::xml_node dict, const std::string& key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (key == k.text().get()) return k.next_sibling();
  return {};
}

Plist load_plist(const std::string& path) {
  Plist p;
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(path.c_str())) << path;
  pugi::xml_node root = doc.child("plist").child("dict");
  pugi::xml_node meta = value_of(root, "metadata");
  p.format = meta ? value_of(meta, "format").text().as_int() : 0;
  p.texture = value_of(meta, "textureFileName").text().get();
  std::sscanf(value_of(meta, "size").text().get(), "{%d,%d}", &p.w, &p.h);
  pugi::xml_node frames = value_of(root, "frames");
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node d = k.next_sibling("dict");
    Rect r{};
    EXPECT_EQ(std::sscanf(value_of(d, "frame").text().get(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h), 4);
    std::string name = k.text().get();
    p.frames[name] = r;
    p.sourceSize[name] = value_of(d, "sourceSize").text().get();
    p.offset[name] = value_of(d, "offset").text().get();
    p.rotated[name] = value_of(d, "rotated").name();
  }
  return p;
}

class Sheet : public testing::TestWithParam<int> {};

TEST_P(Sheet, PlistAgreesWithItsPicture) {
  std::string base = "ir_" + std::to_string(GetParam());
  Plist p = load_plist((kRes / "image_sheet/1" / (base + ".plist")).string());
  int w, h, n;
  ASSERT_TRUE(stbi_info((kRes / "image_sheet/1" / (base + ".png")).string().c_str(), &w, &h, &n));
  EXPECT_EQ(p.format, 3);
  EXPECT_EQ(p.texture, base + ".png");
  EXPECT_EQ(p.w, w);
  EXPECT_EQ(p.h, h);
  ASSERT_FALSE(p.frames.empty());
  std::vector<std::pair<std::string, Rect>> list(p.frames.begin(), p.frames.end());
  for (auto& [name, r] : list) {
    EXPECT_EQ(name.rfind("image_sheet/1/", 0), 0u) << name;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h) << name;
    EXPECT_EQ(p.sourceSize[name], "{" + std::to_string(r.w) + "," + std::to_string(r.h) + "}") << name;
    EXPECT_EQ(p.offset[name], "{0,0}") << name;
    EXPECT_EQ(p.rotated[name], "false") << name;
  }
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      const Rect &a = list[i].second, &b = list[j].second;
      bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << list[i].first << " overlaps " << list[j].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, Sheet, testing::Values(1080, 720, 540));

TEST(SheetFrames, EveryClassHasTheDocumentedFramesAtItsScale) {
  Plist big = load_plist((kRes / "image_sheet/1/ir_1080.plist").string());
  for (auto [p, s] : {std::pair{720, 2.0 / 3.0}, {540, 0.5}}) {
    Plist small = load_plist((kRes / "image_sheet/1" / ("ir_" + std::to_string(p) + ".plist")).string());
    ASSERT_EQ(small.frames.size(), big.frames.size()) << p;
    for (auto& [name, r] : big.frames) {
      ASSERT_TRUE(small.frames.count(name)) << name << " missing at " << p;
      EXPECT_NEAR(small.frames[name].w, std::max(1.0, r.w * s), 1.0) << name << " at " << p;
      EXPECT_NEAR(small.frames[name].h, std::max(1.0, r.h * s), 1.0) << name << " at " << p;
    }
  }
  // resources/sheet-frames.md is what later screens read; it must list exactly these frames.
  std::string md = restest::read_file(FELT_SOURCE_DIR "/resources/sheet-frames.md");
  std::regex row("^\\| `([a-z0-9_]+)` \\| ([0-9.]+) x ([0-9.]+) \\|");
  std::set<std::string> documented;
  std::istringstream lines(md);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    std::string key = "image_sheet/1/" + m[1].str() + ".png";
    if (!big.frames.count(key)) continue;  // the image table below the frames
    documented.insert(key);
    EXPECT_NEAR(big.frames[key].w, std::stod(m[2]), 1.0) << key;
    EXPECT_NEAR(big.frames[key].h, std::stod(m[3]), 1.0) << key;
  }
  for (auto& [name, r] : big.frames)
    EXPECT_TRUE(documented.count(name)) << name << " is not in sheet-frames.md";
  // Every button has the six looks its timeline needs.
  for (auto& [name, r] : big.frames) {
    auto pos = name.rfind("_up.png");
    if (name.rfind("image_sheet/1/btn_", 0) != 0 || pos == std::string::npos ||
        name.find("checked") != std::string::npos)
      continue;
    std::string stem = name.substr(0, pos);
    for (const char* look : {"over", "down", "checked_up", "checked_over", "checked_down"})
      EXPECT_TRUE(big.frames.count(stem + "_" + look + ".png")) << stem << " lacks " << look;
  }
}

}  // namespace
