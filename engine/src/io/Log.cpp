#include "engine/io/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace engine {
namespace {

// Lines may come from worker threads (decoders, test servers); the lock keeps each line whole
// and the sink swap safe.
std::mutex& log_mutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& current_sink() {
  static LogSink sink;
  return sink;
}

}  // namespace

std::string_view log_level_name(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return "info";
    case LogLevel::warn:
      return "warn";
    case LogLevel::error:
      return "error";
  }
  return "?";
}

void log_line(LogLevel level, std::string_view module, std::string_view message) {
  // Keep one entry one line even when a message quotes text that holds line breaks.
  std::string flat(message);
  for (char& c : flat) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::lock_guard lock(log_mutex());
  if (LogSink& sink = current_sink()) {
    sink(level, module, flat);
    return;
  }
  std::string line;
  line.reserve(module.size() + flat.size() + 12);
  line += '[';
  line += log_level_name(level);
  line += "] ";
  line += module;
  line += ": ";
  line += flat;
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

void log_info(std::string_view module, std::string_view message) {
  log_line(LogLevel::info, module, message);
}

void log_warn(std::string_view module, std::string_view message) {
  log_line(LogLevel::warn, module, message);
}

void log_error(std::string_view module, std::string_view message) {
  log_line(LogLevel::error, module, message);
}

LogSink set_log_sink(LogSink sink) {
  std::lock_guard lock(log_mutex());
  return std::exchange(current_sink(), std::move(sink));
}

void clear_log_sink() {
  set_log_sink({});
}

}  // namespace engine
