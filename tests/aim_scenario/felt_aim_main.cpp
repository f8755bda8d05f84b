// The game as main() runs it, with an aiming script on top: --aim-script FILE runs the commands
// of AimDriver (a table with the control panel, real touches, screenshots, reports) inside the
// game's frame loop and ends the run when they are done. Every other argument goes to the host.
#include "AimDriver.h"
#include "support/ScriptedMain.h"

int main(int argc, char** argv) {
  return felt_test::scriptedMain<aim_scenario::AimDriver>(argc, argv, "--aim-script", "aim script");
}
