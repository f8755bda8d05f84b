#pragma once
// JSON text in and out, guarded against what outside texts may hold.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace alib {

// Deeper nesting is refused: converting and writing walk the document recursively.
inline constexpr int MAX_JSON_DEPTH = 512;

// The decoded value, or none (with the reason in *why) when the text is not valid JSON or nests
// deeper than MAX_JSON_DEPTH.
std::optional<nlohmann::json> decodeJSON(std::string_view text, std::string* why = nullptr);

// Compact JSON text; invalid UTF-8 inside strings is replaced rather than failing.
std::string encodeJSON(const nlohmann::json& value);

// The game's view of a decoded value: numbers and strings as they are, a non-empty array as a
// list (each element converted; an element that is dropped leaves null at its place so the
// positions stay), any other object or an empty array as an object of the converted members;
// true, false and null are dropped (absent after conversion; null at the top).
nlohmann::json toGameObj(const nlohmann::json& v);

}  // namespace alib
