#pragma once

#include <functional>

#include "host/HostSettings.h"

namespace host {

// Runs the game on the desktop for these settings: the host (data directory, storage,
// statistics, sharing) behind the game's bridge, the window and its size, the exit protocol
// (close button, signals, the game's own request), frame capture for snapshots and the host's
// notices. `per_frame`, when given, is polled once a frame; true ends the run as a close would.
// Returns the process's exit status.
int run_desktop(const HostSettings& settings, const std::function<bool()>& per_frame = {});

}  // namespace host
