#pragma once

#include <string_view>

namespace host {

// One diagnostic line on the console, "host.<module>: <text>", as every host module reports
// bad input and I/O failures.
void log_line(std::string_view module, std::string_view text);

}  // namespace host
