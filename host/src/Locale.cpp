#include "host/Locale.h"

#include <cstdlib>

namespace host {
namespace {

bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
char to_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool all_of(std::string_view s, bool (*pred)(char)) {
  for (char c : s)
    if (!pred(c)) return false;
  return true;
}

// "ll", "lll", "ll-cc", "ll_cc", "ll-nnn" (a numeric region such as 419) in any case.
std::optional<std::string> parse_language_region(std::string_view text) {
  std::string_view language = text;
  std::string_view region;
  if (auto sep = text.find_first_of("-_"); sep != std::string_view::npos) {
    language = text.substr(0, sep);
    region = text.substr(sep + 1);
    bool region_ok =
        (region.size() == 2 && all_of(region, is_alpha)) || (region.size() == 3 && all_of(region, is_digit));
    if (!region_ok) return std::nullopt;
  }
  if (language.size() < 2 || language.size() > 3 || !all_of(language, is_alpha)) return std::nullopt;
  std::string out;
  for (char c : language) out += to_lower(c);
  if (!region.empty()) {
    out += '-';
    for (char c : region) out += to_lower(c);
  }
  return out;
}

}  // namespace

std::optional<std::string> locale_from_posix(std::string_view name) {
  // language[_territory][.codeset][@modifier]
  if (auto at = name.find('@'); at != std::string_view::npos) name = name.substr(0, at);
  if (auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
  return parse_language_region(name);
}

std::optional<std::string> normalize_locale(std::string_view text) {
  return parse_language_region(text);
}

std::string system_locale_from(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value == nullptr || *value == '\0') continue;
    // The first variable that is set decides, as in the C library: LC_ALL=C means "no
    // locale" even when LANG names one.
    if (auto locale = locale_from_posix(value)) return *locale;
    return std::string(DEFAULT_LOCALE);
  }
  return std::string(DEFAULT_LOCALE);
}

std::string system_locale() {
  return system_locale_from(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace host
