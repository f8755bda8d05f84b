#pragma once
// One-line diagnostics for the whole engine (and whoever sits on top of it).
//
// Every line names the module it comes from:
//   [warn] files: cannot read 'sound/click.mp3' (not found)
// Lines go to stderr unless a sink is installed (tests install one to look at what was logged).

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { info, warn, error };

void log_info(std::string_view module, std::string_view message);
void log_warn(std::string_view module, std::string_view message);
void log_error(std::string_view module, std::string_view message);
void log_line(LogLevel level, std::string_view module, std::string_view message);

// "info", "warn", "error".
std::string_view log_level_name(LogLevel level);

// Receives every line instead of stderr. The sink may be called from any thread, one line at a
// time; it must not log itself.
using LogSink = std::function<void(LogLevel level, std::string_view module, std::string_view message)>;

// Installs a sink and returns the one it replaces (empty when lines went to stderr), so that a
// caller can put the previous one back.
LogSink set_log_sink(LogSink sink);
// Sends lines to stderr again.
void clear_log_sink();

}  // namespace engine
