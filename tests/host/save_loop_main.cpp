// Saves the two crash-test archives in turn, the way the game saves its archive (ASL through the
// bridge into the desktop host), forever, until it is killed.
#include <cstdio>

#include "SaveLoopTexts.h"
#include "aal/AHB.h"
#include "aal/ASL.h"
#include "alib/Console.h"
#include "host/DesktopHost.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: felt_save_loop DATA_DIR\n");
    return 2;
  }
  alib::setConsoleSink([](std::string_view) {});  // every save prints the whole archive
  host::DesktopHost desktop(host::HostSettings{}, argv[1], "");
  aal::AHB::install(&desktop);
  const nlohmann::json archives[2] = {save_loop_archive(0), save_loop_archive(1)};
  // Tells the test that the loop begins, so its kills land among the saves, not in the start-up.
  std::fputc('r', stdout);
  std::fflush(stdout);
  for (unsigned i = 0;; ++i) aal::ASL::saveToLocal(SAVE_LOOP_KEY, archives[i % 2]);
}
