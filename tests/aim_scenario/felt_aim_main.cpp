// The game as main() runs it, with an aiming script on top: --aim-script FILE runs the commands
// of AimDriver (a table with the control panel, real touches, screenshots, reports) inside the
// game's frame loop and ends the run when they are done. Every other argument goes to the host.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AimDriver.h"
#include "aal/AHB.h"
#include "boot/RunGame.h"
#include "engine/Application.h"
#include "host/AppExit.h"
#include "host/CommandLine.h"
#include "host/DesktopHost.h"

int main(int argc, char** argv) {
  std::string aimScript;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--aim-script") == 0 && i + 1 < argc) {
      aimScript = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  aim_scenario::AimDriver driver;
  if (!aimScript.empty()) {
    std::string error;
    if (!driver.load(aimScript, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  host::CommandLine command_line = host::parse_command_line(static_cast<int>(rest.size()), rest.data());
  if (command_line.action != host::CommandLine::Action::run) {
    std::fprintf(stderr, "%s\n", command_line.message.c_str());
    return 2;
  }
  std::unique_ptr<host::DesktopHost> desktop = host::DesktopHost::create(command_line.settings);
  host::AppExit app_exit(NativeBridgeOnAppExit);

  const host::HostSettings& s = command_line.settings;
  boot::Options options;
  options.res_dir = desktop->res_dir().string();
  options.window_width = s.window_width;
  options.window_height = s.window_height;
  options.headless = s.headless;
  options.mute = true;
  options.seed = s.seed;
  options.frames = s.frames;
  options.script = s.script;
  options.on_window = [&](int width, int height) { desktop->set_window_size(width, height); };
  options.on_close_requested = [&] { app_exit.request(); };
  bool aimDone = aimScript.empty();
  options.should_exit = [&] {
    if (!aimDone && driver.onFrame()) {
      aimDone = true;
      if (!driver.failure().empty()) std::fprintf(stderr, "aim script: %s\n", driver.failure().c_str());
      app_exit.request();
    }
    if (desktop->exit_requested()) app_exit.request();
    return app_exit.poll();
  };
  int status = boot::run_game(options, desktop.get());
  app_exit.finish();
  if (status == 0 && !driver.failure().empty()) status = 1;
  return status;
}
