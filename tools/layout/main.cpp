// felt_layout SRC_DIR OUT_DIR: builds the layout bundles dom/ir_<p>.json from the sources.
#include <cstdio>

#include "LayoutBundle.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: felt_layout SRC_DIR OUT_DIR\n");
    return 2;
  }
  layout::Result r = layout::generate(argv[1], argv[2]);
  if (!r.ok()) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    return 1;
  }
  return 0;
}
