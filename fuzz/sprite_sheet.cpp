// Fuzzes the sprite-sheet reader on any property-list text: a sheet comes from the resource tree,
// but a broken or hostile one must only ever be refused.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/SpriteFrameCache.h"
#include "engine/io/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet =
      (engine::set_log_sink([](engine::LogLevel, std::string_view, std::string_view) {}), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SheetDescription sheet;
  if (!engine::SpriteFrameCache::parse_sheet(text, "fuzz", sheet)) return 0;
  for (const engine::SheetFrame& f : sheet.frames) {
    // What the reader accepts is finite: frames end up as texture coordinates.
    if (!std::isfinite(f.rect.x) || !std::isfinite(f.rect.y) || !std::isfinite(f.rect.width) ||
        !std::isfinite(f.rect.height))
      __builtin_trap();
  }
  return 0;
}
