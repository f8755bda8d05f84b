#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The locale used when neither --locale nor the system says anything useful.
inline constexpr std::string_view DEFAULT_LOCALE = "en-us";

// Turns a POSIX locale name ("pt_BR.UTF-8", "sr_RS@latin", "de") into the game's lower-case
// "ll-cc" form ("pt-br", "sr-rs", "de"). "C", "POSIX", empty or malformed names give none.
std::optional<std::string> locale_from_posix(std::string_view name);

// Normalises a locale given by the user ("pt-BR", "pt_BR", "zh-cn"); none when it is not a
// language code with an optional region (it must never carry the "," that separates the start
// arguments).
std::optional<std::string> normalize_locale(std::string_view text);

// The system's locale for messages: LC_ALL, then LC_MESSAGES, then LANG, as the C library
// chooses; the first that is set and not empty decides. Falls back to DEFAULT_LOCALE.
std::string system_locale();

// The same choice made from explicit values (for tests and for callers that have their own
// environment).
std::string system_locale_from(const char* lc_all, const char* lc_messages, const char* lang);

}  // namespace host
