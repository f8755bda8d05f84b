#include "host/LinkOpener.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkOpener, OnlyHttpAndHttpsAddressesAreOpened) {
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://felt.invalid/rate", true},
      {"http://felt.invalid", true},
      {"HTTPS://felt.invalid/a?b=c#d", true},
      {"https://user@felt.invalid/", true},
      {"http://localhost:8000/x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://felt.invalid", false},
      {"https://", false},
      {"https:///path", false},
      {"http://:80/", false},
      {"--help", false},
      {"/usr/bin/xterm", false},
      {"https://felt.invalid/a b", false},
      {"https://felt.invalid/\n--x", false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> launched;
    host::LinkOpener opener([&](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
    EXPECT_EQ(opener.open(c.url), c.opened) << c.url;
    if (c.opened) {
      // The address is one argument of its own, never part of a shell line.
      EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}})) << c.url;
    } else {
      EXPECT_TRUE(launched.empty()) << c.url;
    }
  }
}

TEST(LinkOpener, AMissingProgramIsReportedNotFatal) {
  EXPECT_FALSE(host::spawn_detached({"felt-no-such-program-anywhere", "x"}));
  EXPECT_TRUE(host::spawn_detached({"true"}));
}

}  // namespace
