// felt: the desktop game. Parses the command line, sets up the host (data directory, storage,
// statistics, sharing), connects it to the game's bridge and runs the game until the window
// closes, a signal arrives, the game asks to end or the requested frames have run.
#include <cstdio>
#include <memory>
#include <optional>

#include "aal/AHB.h"
#include "boot/RunGame.h"
#include "engine/Application.h"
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
  options.autoplay = s.autoplay;
  options.opponent = s.opponent;
  options.matches = s.matches;
  options.on_window = [&](int width, int height) { desktop->set_window_size(width, height); };
  options.on_close_requested = [&] { app_exit.request(); };
  options.should_exit = [&] {
    if (desktop->exit_requested()) app_exit.request();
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
