#pragma once
// The console: where diagnostic lines go (one line per call, naming the module and the thing).
// Tests and the host may redirect it; by default lines go to standard error.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace alib {

using ConsoleSink = std::function<void(std::string_view line)>;

// Writes one line to the console.
void console(std::string_view line);

// Replaces the sink and returns the previous one; an empty sink restores standard error.
ConsoleSink setConsoleSink(ConsoleSink sink);

// Collects every console line while it lives (tests, tools); restores the previous sink after.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  const std::vector<std::string>& lines() const { return _lines; }
  // True when some line begins with the prefix.
  bool has(std::string_view prefix) const;
  void clear() { _lines.clear(); }

 private:
  std::vector<std::string> _lines;
  ConsoleSink _previous;
};

}  // namespace alib
