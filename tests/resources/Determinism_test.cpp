// The generator writes the same bytes every time, whatever the number of threads.

#include <gtest/gtest.h>

#include "support/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using felt_test::readFile;

std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readFile(e.path());
  return files;
}

std::string shell_quoted(const std::string& s) {
  return "'" + s + "'";
}

int run_generator(const fs::path& out, int threads) {
  std::string cmd = shell_quoted(FELT_RESGEN_EXE) + " --out " + shell_quoted(out.string()) +
                    " --content-out " + shell_quoted((out / "content").string()) + " --threads " +
                    std::to_string(threads);
  std::ifstream args(FELT_RESGEN_ARGS_FILE);
  for (std::string line; std::getline(args, line);)
    if (!line.empty()) cmd += " " + shell_quoted(line);
  return std::system(cmd.c_str());
}

TEST(Determinism, TwoRunsWriteTheSameBytes) {
  fs::path base = fs::temp_directory_path() / ("felt-resgen-" + std::to_string(::getpid()));
  fs::remove_all(base);
  ASSERT_EQ(run_generator(base / "a", 1), 0);
  ASSERT_EQ(run_generator(base / "b", 6), 0);
  auto a = tree(base / "a"), b = tree(base / "b");
  EXPECT_GT(a.size(), 100u);
  ASSERT_EQ(a.size(), b.size());
  for (auto& [name, bytes] : a) {
    auto it = b.find(name);
    ASSERT_NE(it, b.end()) << name;
    EXPECT_TRUE(bytes == it->second) << name << " differs between runs";
  }
  // And the build's own tree is the same output.
  for (auto& [name, bytes] : a) {
    if (name.rfind("content", 0) == 0) continue;
    fs::path built = fs::path(FELT_RES_DIR) / name;
    EXPECT_TRUE(fs::exists(built) && readFile(built) == bytes) << name << " in the build tree is stale";
  }
  fs::remove_all(base);
}

}  // namespace
