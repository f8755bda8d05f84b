// The game as main() runs it, with a script on top: `option` FILE loads the driver's commands,
// which run inside the game's frame loop (through the host's per-frame poll) and end the run
// when they are done. Every other argument goes to the desktop host as usual. The driver has
// load(path, &error), onFrame() (true once the script has ended) and failure().
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/DesktopRun.h"

namespace felt_test {

// `label` starts the failure's line on stderr ("table script: ...").
template <class Driver>
int scriptedMain(int argc, char** argv, const char* option, const char* label) {
  std::string script;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], option) == 0 && i + 1 < argc) {
      script = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  Driver driver;
  if (!script.empty()) {
    std::string error;
    if (!driver.load(script, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  host::CommandLine command_line = host::parse_command_line(static_cast<int>(rest.size()), rest.data());
  if (command_line.action != host::CommandLine::Action::run) {
    std::fprintf(stderr, "%s\n", command_line.message.c_str());
    return 2;
  }
  command_line.settings.mute = true;
  bool done = script.empty();
  int status = host::run_desktop(command_line.settings, [&] {
    if (done || !driver.onFrame()) return false;
    done = true;
    if (!driver.failure().empty()) std::fprintf(stderr, "%s: %s\n", label, driver.failure().c_str());
    return true;
  });
  if (status == 0 && !driver.failure().empty()) status = 1;
  return status;
}

}  // namespace felt_test
