#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The statistics log: one JSON object per line, appended, with the keys "time" (UTC, ISO 8601
// with milliseconds), "category", "action", "label" and "value" (a number when the game sent
// one, its text otherwise, null when absent). When the file passes `max_bytes` it is moved to
// "<file>.1" (replacing the older one) and a new file begins.
class StatLog {
 public:
  static constexpr std::uintmax_t DEFAULT_MAX_BYTES = 4u << 20;

  explicit StatLog(std::filesystem::path file, std::uintmax_t max_bytes = DEFAULT_MAX_BYTES);

  bool append(std::string_view category, std::string_view action, std::string_view label,
              std::optional<std::string_view> value);

  // The line written for one event (without its newline). Texts that are not valid UTF-8 keep
  // their valid parts; the broken bytes become U+FFFD.
  static std::string format_line(std::string_view category, std::string_view action, std::string_view label,
                                 std::optional<std::string_view> value,
                                 std::chrono::system_clock::time_point time);

  const std::filesystem::path& file() const { return _file; }

 private:
  std::filesystem::path _file;
  std::uintmax_t _max_bytes;
};

}  // namespace host
