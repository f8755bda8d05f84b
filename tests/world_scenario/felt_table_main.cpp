// The game as main() runs it, with a table script on top: --table-script FILE runs the table
// commands of TableDriver inside the game's frame loop (through the host's per-frame poll) and
// ends the run when they are done. Every other argument goes to the desktop host as usual.
#include "TableDriver.h"
#include "support/ScriptedMain.h"

int main(int argc, char** argv) {
  return felt_test::scriptedMain<world_scenario::TableDriver>(argc, argv, "--table-script", "table script");
}
