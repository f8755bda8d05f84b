// felt: the desktop game. Parses the command line, sets up the host (data directory, storage,
// statistics, sharing), connects it to the game's bridge and runs the game until the window
// closes, a signal arrives, the game asks to end or the requested frames have run.
#include <cstdio>

#include "aal/AHB.h"
#include "host/AppExit.h"
#include "host/AppSignals.h"
#include "host/CommandLine.h"
#include "host/DesktopHost.h"

int main(int argc, char** argv) {
  host::CommandLine command_line = host::parse_command_line(argc, argv);
  switch (command_line.action) {
    case host::CommandLine::Action::help:
      std::fputs(host::command_line_help().c_str(), stdout);
      return 0;
    case host::CommandLine::Action::version:
      std::printf("felt %s\n", FELT_VERSION);
      return 0;
    case host::CommandLine::Action::error:
      std::fprintf(stderr, "%s\n", command_line.message.c_str());
      return 2;
    case host::CommandLine::Action::run:
      break;
  }
  host::install_exit_signal_handlers();
  std::unique_ptr<host::DesktopHost> desktop = host::DesktopHost::create(command_line.settings);

  // The window (when there is one) must exist before the bridge is installed: the start
  // arguments choose the resolution class from its drawable height.
  aal::AHB::install(desktop.get());
  host::AppExit app_exit(NativeBridgeOnAppExit);

  std::printf("felt %s\n", FELT_VERSION);
  app_exit.finish();
  return 0;
}
