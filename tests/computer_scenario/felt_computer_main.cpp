// felt_computer: the desktop game with the computer match's classes in the registry, for the
// computer match's scenarios and benches until the boot fills them itself. One more option:
// --autoplay LEVEL lets the shot planner play the user's side too, at that accuracy (1 to 100);
// --opponent LEVEL sets the computer's accuracy for it, --matches N ends the run after N matches.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aal/AHB.h"
#include "boot/RunGame.h"
#include "engine/Application.h"
#include "ex/view_c/ComputerExports.h"
#include "ex/view_c/ComputerView.h"
#include "ex/world_/WorldCtrl.h"
#include "host/AppExit.h"
#include "host/AppSignals.h"
#include "host/CommandLine.h"
#include "host/DesktopHost.h"

int main(int argc, char** argv) {
  // --matches N: with --autoplay, the run ends once N matches have ended.
  int matches = 0;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--autoplay") == 0) {
      const int level = i + 1 < argc ? std::atoi(argv[i + 1]) : 0;
      if (level < 1 || level > 100) {
        std::fprintf(stderr, "felt_computer: --autoplay needs a level from 1 to 100\n");
        return 2;
      }
      ex::view_c::ComputerView::autoplayLevel = level;
      ++i;
    } else if (std::strcmp(argv[i], "--opponent") == 0 || std::strcmp(argv[i], "--matches") == 0) {
      const bool opponent = argv[i][2] == 'o';
      const int n = i + 1 < argc ? std::atoi(argv[i + 1]) : 0;
      if (n < 1 || (opponent && n > 100)) {
        std::fprintf(stderr, "felt_computer: %s needs a positive number%s\n", argv[i],
                     opponent ? " up to 100" : "");
        return 2;
      }
      (opponent ? ex::view_c::ComputerView::autoplayOpponent : matches) = n;
      ++i;
    } else {
      rest.push_back(argv[i]);
    }
  }
  // The boot does not fill these yet; filling is idempotent, so this stays right once it does.
  ex::world_::WorldCtrl::fillExports();
  ex::view_c::fillComputerExports();
  host::CommandLine command_line = host::parse_command_line(static_cast<int>(rest.size()), rest.data());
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
  host::AppExit app_exit(NativeBridgeOnAppExit);

  const host::HostSettings& s = command_line.settings;
  boot::Options options;
  options.res_dir = desktop->res_dir().string();
  options.window_width = s.window_width;
  options.window_height = s.window_height;
  options.fullscreen = s.fullscreen;
  options.headless = s.headless;
  options.mute = s.mute;
  options.seed = s.seed;
  options.frames = s.frames;
  options.script = s.script;
  options.screenshot = s.screenshot;
  options.on_window = [&](int width, int height) { desktop->set_window_size(width, height); };
  options.on_close_requested = [&] { app_exit.request(); };
  options.should_exit = [&] {
    if (desktop->exit_requested()) app_exit.request();
    if (matches > 0 && ex::view_c::ComputerView::matchesEnded >= matches) app_exit.request();
    return app_exit.poll();
  };
  desktop->set_frame_capture([]() -> std::optional<host::Pixels> {
    if (!engine::Application::exists()) return std::nullopt;
    engine::Image frame = engine::Application::instance().capture_frame();
    if (frame.empty()) return std::nullopt;
    return host::Pixels{frame.width, frame.height, 4, std::move(frame.rgba)};
  });
  desktop->notices().set_listener([](const host::Notice& n) { boot::showNotice(n.text, n.image_path); });

  int status = boot::run_game(options, desktop.get());
  app_exit.finish();
  return status;
}
