#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <csignal>

#include "SaveLoopTexts.h"
#include "TempDir.h"
#include "host/DataStore.h"

extern char** environ;

namespace {

// A child saves two texts in turn as fast as it can; it is killed with SIGKILL at random
// moments (inside a write, between the flush and the rename, anywhere). After every kill the
// stored value is exactly one of the two texts.
TEST(DataStoreCrash, TheArchiveSurvivesKillDuringALoopOfSaves) {
  TempDir tmp;
  host::DataStore store(tmp.path());
  const std::string texts[2] = {save_loop_text(0), save_loop_text(1)};
  ASSERT_TRUE(store.save(SAVE_LOOP_KEY, texts[0]));

  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delay_us(0, 40000);
  std::set<std::string> seen;
  constexpr int ROUNDS = 60;
  for (int round = 0; round < ROUNDS; ++round) {
    std::string dir = tmp.path().string();
    char* argv[] = {const_cast<char*>(FELT_SAVE_LOOP), dir.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, FELT_SAVE_LOOP, nullptr, nullptr, argv, environ), 0);
    std::this_thread::sleep_for(std::chrono::microseconds(5000 + delay_us(random)));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own (status " << status << ") before it was killed";

    std::string stored = host::DataStore(tmp.path()).read(SAVE_LOOP_KEY);
    ASSERT_TRUE(stored == texts[0] || stored == texts[1])
        << "round " << round << ": a broken value of " << stored.size() << " bytes";
    seen.insert(stored);
  }
  // The kills landed at different points of the loop, not always before its first save.
  EXPECT_EQ(seen.size(), 2u);

  // A store opened afterwards clears what the killed writers left, so nothing piles up.
  host::DataStore after(tmp.path());
  ASSERT_TRUE(after.save("other", "x"));
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"archive.dat", "other.dat"}));
}

}  // namespace
