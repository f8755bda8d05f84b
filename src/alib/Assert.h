#pragma once
// Programmer errors: a broken precondition stops the program in every build with a message that
// says what the caller forgot. Bad content and I/O never come here; they log a line and go on.

#include <string_view>

namespace alib {

[[noreturn]] void fail(std::string_view module, std::string_view what);

}  // namespace alib

#define FELT_ASSERT(cond, module, what)      \
  do {                                       \
    if (!(cond)) ::alib::fail(module, what); \
  } while (0)
