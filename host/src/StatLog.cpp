#include "host/StatLog.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/AtomicFile.h"
#include "host/HostLog.h"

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
  if (!create_private_directories(_file.parent_path(), &error)) {
    log_line("stats", error);
    return false;
  }
  std::error_code ec;
  auto size = std::filesystem::file_size(_file, ec);
  if (!ec && size >= _max_bytes) {
    std::filesystem::path older = _file;
    older += ".1";
    std::filesystem::rename(_file, older, ec);
  }
  std::string line = format_line(category, action, label, value, std::chrono::system_clock::now()) + "\n";
  int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    log_line("stats", "cannot open " + _file.string() + ": " + std::strerror(errno));
    return false;
  }
  struct stat before {};
  bool have_size = ::fstat(fd, &before) == 0;
  // One write per line: with O_APPEND a line is never split by another writer.
  ssize_t n;
  do n = ::write(fd, line.data(), line.size());
  while (n < 0 && errno == EINTR);
  bool ok = n == static_cast<ssize_t>(line.size());
  if (!ok) {
    log_line("stats", "cannot write " + _file.string() + ": " + std::strerror(errno));
    // A half line (a full disk) would glue itself to the next one; take it back.
    if (n > 0 && have_size) (void)!::ftruncate(fd, before.st_size);
  }
  ::close(fd);
  return ok;
}

}  // namespace host
