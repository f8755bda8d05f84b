#include "engine/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

std::string plist(int format, const std::string& frames, const std::string& texture = "sheet.png") {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>frames</key><dict>)" +
         frames + R"(</dict>
<key>metadata</key><dict><key>format</key><integer>)" +
         std::to_string(format) + R"(</integer><key>textureFileName</key><string>)" + texture +
         R"(</string><key>size</key><string>{64,32}</string></dict>
</dict></plist>)";
}

const char* kFormat2Frames = R"(
<key>ball.png</key><dict>
  <key>frame</key><string>{{2,4},{20,10}}</string>
  <key>offset</key><string>{1,-2}</string>
  <key>rotated</key><true/>
  <key>sourceColorRect</key><string>{{3,1},{20,10}}</string>
  <key>sourceSize</key><string>{24,16}</string>
</dict>
<key>cue.png</key><dict>
  <key>frame</key><string>{{30,0},{8,8}}</string>
  <key>offset</key><string>{0,0}</string>
  <key>rotated</key><false/>
  <key>sourceSize</key><string>{8,8}</string>
</dict>)";

const char* kFormat3Frames = R"(
<key>ball.png</key><dict>
  <key>aliases</key><array/>
  <key>spriteOffset</key><string>{1,-2}</string>
  <key>spriteSize</key><string>{20,10}</string>
  <key>spriteSourceSize</key><string>{24,16}</string>
  <key>textureRect</key><string>{{2,4},{20,10}}</string>
  <key>textureRotated</key><true/>
</dict>)";

TEST(SpriteSheet, ParsesFormatsTwoAndThree) {
  for (auto [format, frames] : {std::pair{2, kFormat2Frames}, std::pair{3, kFormat3Frames}}) {
    SCOPED_TRACE(format);
    SheetDescription sheet;
    ASSERT_TRUE(SpriteFrameCache::parse_sheet(plist(format, frames), "test", sheet));
    EXPECT_EQ(sheet.format, format);
    EXPECT_EQ(sheet.texture_file, "sheet.png");
    ASSERT_GE(sheet.frames.size(), 1u);
    const SheetFrame& f = sheet.frames[0];
    EXPECT_EQ(f.name, "ball.png");
    EXPECT_EQ(f.rect, (Rect{2, 4, 20, 10}));
    EXPECT_TRUE(f.rotated);
    EXPECT_EQ(f.offset, (Vec2{1, -2}));
    EXPECT_EQ(f.original_size, (Size{24, 16}));
  }
}

TEST(SpriteSheet, RejectsBadInputWithoutCrashing) {
  const std::string cases[] = {
      "",
      "not xml at all <",
      "<plist><array/></plist>",
      plist(7, kFormat2Frames),
      plist(2, "<key>x</key><dict><key>frame</key><string>{{a,b},{c,d}}</string></dict>"),
      plist(2, "<key>x</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>"),
      plist(2,
            "<key>x</key><dict><key>frame</key><string>{{1,2},{3,1e999}}</string>"
            "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{3,4}</string></dict>"),
  };
  for (const auto& text : cases) {
    SheetDescription sheet;
    EXPECT_FALSE(SpriteFrameCache::parse_sheet(text, "bad", sheet)) << text;
  }
}

TEST(SpriteSheet, LoadsFramesWithTheirTextureAndUnloads) {
  const auto dir = std::filesystem::temp_directory_path() / ("felt_sheet_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir / "sheet.plist") << plist(2, kFormat2Frames);
    // A 64×32 PNG written through the engine's own encoder.
    Image img;
    img.width = 64;
    img.height = 32;
    img.rgba.assign(64 * 32 * 4, 200);
    ASSERT_TRUE(save_png(img, (dir / "sheet.png").string()));
  }
  auto& cache = SpriteFrameCache::instance();
  const std::string path = (dir / "sheet.plist").string();
  ASSERT_TRUE(cache.load_sheet(path));
  auto ball = cache.find_frame("ball.png");
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->texture->width(), 64);
  auto sprite = Sprite::create_with_frame_name("cue.png");
  EXPECT_EQ(sprite->content_size(), (Size{8, 8}));
  EXPECT_EQ(Sprite::create_with_frame_name("ball.png")->content_size(), (Size{24, 16}));
  cache.unload_sheet(path);
  EXPECT_FALSE(cache.find_frame("ball.png"));
  EXPECT_FALSE(cache.load_sheet((dir / "missing.plist").string()));
  TextureCache::instance().unload_all();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
