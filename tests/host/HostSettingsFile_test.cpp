#include "host/HostSettingsFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"

namespace {

TEST(HostSettingsFile, AppliesAWholeValidFileOrNothing) {
  const struct {
    const char* text;  // nullptr: no file
    bool ok;
    int round_ad;
    const char* share_link;
  } cases[] = {
      {nullptr, true, 0, ""},
      {R"({})", true, 0, ""},
      {R"({"roundAd": 3, "shareLink": "https://felt.invalid/s", "rateUrl": "https://felt.invalid/r"})", true,
       3, "https://felt.invalid/s"},
      {R"({"roundAd": 2, "later": true})", true, 2, ""},  // unknown keys are only logged
      {R"({"roundAd": 3, "shareLink": "file:///etc/passwd"})", false, 0, ""},
      {R"({"shareLink": "https://felt.invalid/s", "roundAd": -1})", false, 0, ""},
      {R"({"roundAd": "3"})", false, 0, ""},
      {R"({"cdnHost": "javascript:x"})", false, 0, ""},
      {R"([1, 2])", false, 0, ""},
      {R"({"roundAd": 3)", false, 0, ""},
      {"", false, 0, ""},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    std::filesystem::path file = tmp.path() / "host.json";
    if (c.text) std::ofstream(file) << c.text;
    host::HostSettings settings;
    EXPECT_EQ(host::load_host_settings_file(file, settings), c.ok) << (c.text ? c.text : "(no file)");
    EXPECT_EQ(settings.round_ad, c.round_ad) << (c.text ? c.text : "(no file)");
    EXPECT_EQ(settings.share_link, c.share_link) << (c.text ? c.text : "(no file)");
  }
}

}  // namespace
