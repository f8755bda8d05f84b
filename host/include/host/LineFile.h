#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Appends one line (a newline is added) to a log file in one write, so lines of several writers
// never mix, creating the file and its directory (private to the user) when needed. When the
// file has reached `rotate_at` bytes it first becomes "<file>.1" (replacing an older one), so a
// log never grows without end. A write cut short (a full disk) is taken back, so the next line
// does not glue itself to a half one. False with `error` set on failure.
bool append_line(const std::filesystem::path& file, std::string_view line, std::uintmax_t rotate_at,
                 std::string* error = nullptr);

}  // namespace host
