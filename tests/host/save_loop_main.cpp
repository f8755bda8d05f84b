// Saves the two crash-test values in turn, forever, until it is killed.
#include <cstdio>

#include "SaveLoopTexts.h"
#include "host/DataStore.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: felt_save_loop DIR\n");
    return 2;
  }
  host::DataStore store(argv[1]);
  const std::string texts[2] = {save_loop_text(0), save_loop_text(1)};
  for (unsigned i = 0;; ++i) {
    if (!store.save(SAVE_LOOP_KEY, texts[i % 2])) return 1;
  }
}
