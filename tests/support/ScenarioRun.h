// For tests that run a scenario program: a fresh folder per case and the program's run with its
// output kept.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"

namespace felt_test {

// "<prefix>-<pid>-<case>" under the temp folder, emptied, with data/ in it.
inline std::filesystem::path freshCaseDir(const std::string& prefix) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  return dir;
}

// Runs a command with stdout and stderr into `outFile`, read back into *out; its exit status, or
// -1 when it did not exit.
inline int runCommand(const std::string& cmd, const std::filesystem::path& outFile, std::string* out) {
  const int raw = std::system((cmd + " > " + outFile.string() + " 2>&1").c_str());
  *out = readFile(outFile);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Writes the script to <dir>/s.txt and runs the game program headless and muted at 1280 x 720 in
// English with its verbose lines, data under <dir>/data, and `extra` after its own arguments; the
// exit status as runCommand gives it, the output in *out.
inline int playScript(const std::string& program, const std::filesystem::path& dir, const std::string& script,
                      const std::string& extra, std::string* out) {
  std::ofstream(dir / "s.txt") << script;
  const std::string cmd = program + " --headless --mute --verbose --locale en --window 1280x720 --data-dir " +
                          (dir / "data").string() + " --script " + (dir / "s.txt").string() + " " + extra;
  return runCommand(cmd, dir / "out.txt", out);
}

// The lines of a program's output that start with the prefix (a result line's tag), in order.
inline std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// How many times `what` stands in the text (a tree dump's node kinds, say), overlaps counted.
inline size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace felt_test
