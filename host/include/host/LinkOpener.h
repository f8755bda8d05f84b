#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// True for an http:// or https:// address with a host and no spaces or control bytes: the
// only addresses the host hands to the browser. Anything else (file:, javascript:, a bare
// path, an option-like text) could make the desktop's opener run or reveal something local.
bool is_browser_address(std::string_view url);

// Starts a program from an argument vector, never through a shell, without waiting for it;
// false when it cannot be started. The child is reaped in the background.
bool spawn_detached(const std::vector<std::string>& argv);

// Opens addresses in the user's browser with xdg-open.
class LinkOpener {
 public:
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  explicit LinkOpener(Launcher launcher = spawn_detached);

  // False (with a log line) for an address that is not http(s) or when the opener fails.
  bool open(std::string_view url) const;

 private:
  Launcher _launcher;
};

}  // namespace host
