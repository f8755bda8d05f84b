#include <cstdio>
#include <cstring>

namespace {

void print_help() {
  std::printf(
      "Usage: felt [options]\n"
      "\n"
      "A pool game.\n"
      "\n"
      "Options:\n"
      "  --help       show this text and exit\n"
      "  --version    show the version and exit\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      print_help();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("felt %s\n", FELT_VERSION);
      return 0;
    }
    std::fprintf(stderr, "felt: unknown option '%s' (try --help)\n", argv[i]);
    return 2;
  }
  std::printf("felt %s\n", FELT_VERSION);
  return 0;
}
