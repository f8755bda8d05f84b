#include "host/StatLog.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "host/HostLog.h"
#include "host/LineFile.h"

namespace host {
namespace {

std::string iso_time(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  long millis = static_cast<long>(ms % 1000);
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return text;
}

nlohmann::json value_of(std::optional<std::string_view> value) {
  if (!value) return nullptr;
  std::string_view v = *value;
  std::int64_t whole = 0;
  if (auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), whole);
      ec == std::errc() && end == v.data() + v.size() && !v.empty())
    return whole;
  double real = 0;
  if (auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), real);
      ec == std::errc() && end == v.data() + v.size() && !v.empty() && std::isfinite(real))
    return real;
  return std::string(v);
}

}  // namespace

StatLog::StatLog(std::filesystem::path file, std::uintmax_t max_bytes)
    : _file(std::move(file)), _max_bytes(max_bytes) {}

std::string StatLog::format_line(std::string_view category, std::string_view action, std::string_view label,
                                 std::optional<std::string_view> value,
                                 std::chrono::system_clock::time_point time) {
  nlohmann::json line = {{"time", iso_time(time)},
                         {"category", std::string(category)},
                         {"action", std::string(action)},
                         {"label", std::string(label)},
                         {"value", value_of(value)}};
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool StatLog::append(std::string_view category, std::string_view action, std::string_view label,
                     std::optional<std::string_view> value) {
  std::string error;
  if (!append_line(_file, format_line(category, action, label, value, std::chrono::system_clock::now()),
                   _max_bytes, &error)) {
    log_line("stats", "event " + std::string(category) + "/" + std::string(action) + " not logged: " + error);
    return false;
  }
  return true;
}

}  // namespace host
