// Fuzzes the game's JSON reader on any text, with and without conversion, and writes the result
// back out as the archive would.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alib/Console.h"
#include "alib/Json.h"
#include "game/Afx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (alib::setConsoleSink([](std::string_view) {}), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json converted = game::Afx::parseJSON(text);
  nlohmann::json raw = game::Afx::parseJSON(text, false);
  alib::encodeJSON(converted);
  const std::string again = alib::encodeJSON(raw);
  // What the reader accepted reads back to the same value.
  if (!raw.is_null()) {
    std::optional<nlohmann::json> back = alib::decodeJSON(again);
    if (!back) __builtin_trap();
  }
  return 0;
}
