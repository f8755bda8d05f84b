#include <cstdio>

#include "host/CommandLine.h"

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
  std::printf("felt %s\n", FELT_VERSION);
  return 0;
}
