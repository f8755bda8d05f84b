#include "alib/Json.h"

#include <exception>

namespace alib {
namespace {

// Greatest nesting of arrays and objects, strings skipped.
int nestingOf(std::string_view text) {
  int depth = 0, most = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > most) most = depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return most;
}

bool dropped(const nlohmann::json& v) {
  return v.is_boolean() || v.is_null() || v.is_discarded();
}

}  // namespace

std::optional<nlohmann::json> decodeJSON(std::string_view text, std::string* why) {
  if (nestingOf(text) > MAX_JSON_DEPTH) {
    if (why) *why = "nests deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
    return std::nullopt;
  }
  try {
    nlohmann::json v = nlohmann::json::parse(text.begin(), text.end());
    return v;
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return std::nullopt;
  }
}

std::string encodeJSON(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json toGameObj(const nlohmann::json& v) {
  if (v.is_number() || v.is_string()) return v;
  if (v.is_array() && !v.empty()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(dropped(e) ? nlohmann::json() : toGameObj(e));
    return out;
  }
  if (v.is_object() || v.is_array()) {
    nlohmann::json out = nlohmann::json::object();
    if (v.is_object())
      for (const auto& [k, e] : v.items())
        if (!dropped(e)) out[k] = toGameObj(e);
    return out;
  }
  return nlohmann::json();
}

}  // namespace alib
