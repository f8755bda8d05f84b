// Fuzzes font files through the engine's text path: the bytes are loaded as a label's font (and
// so checked before stb_truetype reads them), then a few texts in Latin, CJK and Hangul are laid
// out, wrapped, shrunk to fit and drawn, which rasterises every glyph they use. A bad font must
// leave the labels without a font, never read outside the file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Label.h"
#include "engine/io/Log.h"
#include "render/DrawContext.h"
#include "text/Font.h"

namespace {

std::string& fontDir() {
  static std::string dir;
  return dir;
}

const std::string& fontPath() {
  static const std::string path = [] {
    char dir[] = "/tmp/felt-fuzz-font-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    fontDir() = dir;
    // The run leaves nothing behind when it ends.
    std::atexit([] {
      std::remove((fontDir() + "/font.ttf").c_str());
      rmdir(fontDir().c_str());
    });
    return fontDir() + "/font.ttf";
  }();
  return path;
}

bool writeFont(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(fontPath().c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// Every character of the short texts, and more of them than a label draws through the atlas.
std::string longText() {
  std::string s;
  while (s.size() < 900) s += "Felt 8-ball: AVAWAY fi ffl ÀÉÎõüß 0123456789 台球游戏很好玩 공을 치려면 ";
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet =
      (engine::set_log_sink([](engine::LogLevel, std::string_view, std::string_view) {}),
       engine::Label::set_default_fonts({}), true);
  (void)quiet;
  const std::string& path = fontPath();
  engine::detail::Font::unload(path);
  if (!writeFont(data, size)) return 0;
  // Laid out as a screen does: at its size, then shrunk into a box and wrapped.
  for (const char* text : {"Felt Pool", "AVAWAY To ffi ÀÉÎõüß", "「台球」游戏很好玩，我们一起来打球吧！",
                           "공을 치려면 파워 바를 아래로 당기세요"}) {
    auto label = engine::Label::create(text, path, 24);
    label->text_size();
    label->set_bounds(120, 60);
    label->set_overflow(engine::Overflow::shrink);
    label->lines();
  }
  // Drawn: a text this long is drawn from a picture of its own rather than the shared glyph
  // atlas (which would keep the glyphs of every font the run loads), and rasterises each of its
  // glyphs once.
  static const std::string many = longText();
  auto label = engine::Label::create(many, path, 24);
  engine::DrawContext ctx;
  ctx.begin_frame();
  ctx.begin_pass(1, {});
  label->draw(ctx, engine::AffineTransform::identity(), 255);
  ctx.end_pass();
  engine::detail::Font::unload(path);
  return 0;
}
