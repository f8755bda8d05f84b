#include "alib/EventData.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "alib/Assert.h"

namespace alib {
namespace {

// "aui::ATouchEvent*" -> "aui::ATouchEvent"
std::string readable(const char* mangled) {
  if (mangled == nullptr) return "none";
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                           std::free);
  std::string s = (status == 0 && d) ? std::string(d.get()) : std::string(mangled);
  if (!s.empty() && s.back() == '*') s.pop_back();
  return s;
}

}  // namespace

std::string EventData::kindName() const {
  return readable(_kindName);
}

void EventData::failKind(const char* wanted, bool needsObject) const {
  std::string held = kindName();
  if (is_none() || _ptr == nullptr) held = is_none() ? "none" : "a null " + held;
  fail("EventHandler", "the event's payload is " + held + " but the listener expects " +
                           (needsObject ? "a " : "a nullable ") + readable(wanted) +
                           ": emit and listener disagree on this event's payload");
}

}  // namespace alib
