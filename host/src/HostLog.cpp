#include "host/HostLog.h"

#include <cstdio>
#include <string>

namespace host {

void log_line(std::string_view module, std::string_view text) {
  std::string line = "host.";
  line += module;
  line += ": ";
  line += text;
  line += '\n';
  // One write per line, so lines of concurrent writers do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace host
