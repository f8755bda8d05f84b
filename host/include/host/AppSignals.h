#pragma once

namespace host {

// SIGINT and SIGTERM ask the game to end. The handler only records the request; the main loop
// sees it with exit_signal_received() and ends the game on the main thread, as a window close
// does. The handler is installed for one delivery: a second Ctrl-C while the game is ending
// kills it the ordinary way, so a stuck exit can always be interrupted.
void install_exit_signal_handlers();
bool exit_signal_received();
// The signal that asked to end (SIGINT or SIGTERM), 0 when none.
int exit_signal_number();

}  // namespace host
