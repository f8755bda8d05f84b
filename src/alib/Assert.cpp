#include "alib/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace alib {

void fail(std::string_view module, std::string_view what) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(module.size()), module.data(),
               static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace alib
