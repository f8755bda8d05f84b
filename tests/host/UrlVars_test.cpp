#include "host/UrlVars.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"

namespace {

host::UrlVars sample_vars() {
  return {"file:///opt/felt/content", "https://cdn.invalid", "100", "linux", "desktop", "pt", "br"};
}

TEST(UrlVars, ExpandsEveryVariableAtEveryOccurrence) {
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"$webHost/news.json?sys=$SYS&no=$NO&cn=$CN",
       "file:///opt/felt/content/news.json?sys=linux&no=100&cn=desktop"},
      {"$cdnHost/levels.csv", "https://cdn.invalid/levels.csv"},
      {"$I3-$I6 $I3", "pt-br pt"},
      {"$SYS/$NO", "linux/100"},
      {"$$SYS$", "$linux$"},
      {"$sys $NOPE $webhost", "$sys 100PE $webhost"},  // names are case-sensitive; $NO is a prefix of $NOPE
      {"", ""},
      {"no variables", "no variables"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::expand_url_vars(c.text, sample_vars()), c.expanded) << c.text;

  // A value is not expanded again.
  host::UrlVars vars = sample_vars();
  vars.web_host = "http://h/$NO";
  EXPECT_EQ(host::expand_url_vars("$webHost/$NO", vars), "http://h/$NO/100");
}

// However the hosts are given, an address built on them has one slash between host and path.
TEST(UrlVars, HostAndPathMeetAtOneSlash) {
  const struct {
    const char* web_host;
    const char* text;
    const char* expanded;
  } cases[] = {
      {"https://example.invalid/", "$webHost/levels/ch_levels.csv",
       "https://example.invalid/levels/ch_levels.csv"},
      {"https://example.invalid//", "$webHost/news.json?app=felt",
       "https://example.invalid/news.json?app=felt"},
      {"https://example.invalid/base/", "$webHost/levels/3.png", "https://example.invalid/base/levels/3.png"},
      {"https://example.invalid", "$webHost//levels/3.png", "https://example.invalid/levels/3.png"},
      {"file:///", "$webHost/levels/ch_levels.csv", "file:///levels/ch_levels.csv"},
      {"file:///opt/c/", "$webHost/levels/1.png", "file:///opt/c/levels/1.png"},
      {"https://example.invalid/", "$webHost", "https://example.invalid/"},
      {"https://example.invalid/", "$webHost?x=1", "https://example.invalid/?x=1"},
      {"", "$webHost/levels/1.png", "/levels/1.png"},
  };
  for (const auto& c : cases) {
    host::UrlVars vars = sample_vars();
    vars.web_host = c.web_host;
    vars.cdn_host = c.web_host;
    EXPECT_EQ(host::expand_url_vars(c.text, vars), c.expanded) << c.web_host << " " << c.text;
    std::string cdn = c.text;
    cdn.replace(0, 8, "$cdnHost");
    EXPECT_EQ(host::expand_url_vars(cdn, vars), c.expanded) << c.web_host << " " << cdn;
  }
  // Slashes inside the path are the path's own.
  EXPECT_EQ(host::expand_url_vars("$NO//x", sample_vars()), "100//x");
}

TEST(UrlVars, VariablesByName) {
  EXPECT_EQ(host::url_var("SYS", sample_vars()), "linux");
  EXPECT_EQ(host::url_var("$webHost", sample_vars()), "file:///opt/felt/content");
  EXPECT_FALSE(host::url_var("HOME", sample_vars()));
}

TEST(UrlVars, FileAddressesNameTheFileWithoutTheirQuery) {
  const struct {
    const char* url;
    const char* path;  // nullptr: not a local file address
  } cases[] = {
      {"file:///c/news.json?sys=linux&ver=3&1766456670", "/c/news.json"},
      {"file:///c/news.json#top", "/c/news.json"},
      {"FILE:///c/a.csv", "/c/a.csv"},
      {"file://localhost/c/a.csv", "/c/a.csv"},
      {"file:///my%20games/x%3Fy.png", "/my games/x?y.png"},
      {"file:///bad%zzescape", "/bad%zzescape"},
      {"file:///nul%00byte", nullptr},
      {"file://otherhost/c/a.csv", nullptr},
      {"https://example.invalid/a.csv", nullptr},
      {"c/a.csv", nullptr},
  };
  for (const auto& c : cases) {
    auto path = host::path_from_file_url(c.url);
    if (c.path == nullptr) {
      EXPECT_FALSE(path) << c.url;
    } else {
      EXPECT_EQ(path.value_or("(none)"), c.path) << c.url;
    }
  }
}

TEST(UrlVars, ABundledDirectoryBecomesAFileAddressThatNamesItAgain) {
  TempDir tmp;
  std::filesystem::path content = tmp.path() / "my content#1";
  std::filesystem::create_directory(content);
  EXPECT_FALSE(host::find_content_dir({tmp.path() / "missing", content}))
      << "an empty directory is no content";
  std::ofstream(content / "news.json") << "{}";
  auto found = host::find_content_dir({tmp.path() / "missing", content});
  ASSERT_TRUE(found);
  std::string url = host::file_url_from_path(*found);
  EXPECT_EQ(url.find(' '), std::string::npos);
  EXPECT_EQ(url.find('#'), std::string::npos);
  EXPECT_EQ(host::path_from_file_url(url + "/news.json?ver=2"), content / "news.json");
}

}  // namespace
