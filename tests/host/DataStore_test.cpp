#include "host/DataStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "host/AtomicFile.h"

namespace {

using host::DataStore;

std::set<std::string> files_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    names.insert(e.path().filename().string());
  return names;
}

TEST(DataStore, KeysNeverNameAnotherPlace) {
  const struct {
    std::string key;
    const char* file;
  } cases[] = {
      {"archive", "archive.dat"},
      {"Save_1-b", "Save_1-b.dat"},
      {"..", "%2E%2E.dat"},
      {".", "%2E.dat"},
      {"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.dat"},
      {"/abs", "%2Fabs.dat"},
      {"a\\b", "a%5Cb.dat"},
      {".hidden", "%2Ehidden.dat"},
      {"a%2Fb", "a%252Fb.dat"},  // an escape in the key is escaped again, so it stays apart from "a/b"
      {std::string("nul\0byte", 8), "nul%00byte.dat"},
      {"\xc3\xa9t\xc3\xa9", "%C3%A9t%C3%A9.dat"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataStore::file_name_for_key(c.key).value_or("(none)"), c.file) << c.key;
  EXPECT_FALSE(DataStore::file_name_for_key(""));
}

TEST(DataStore, LongKeysAreCutButStayApart) {
  std::string a(1000, 'k');
  std::string b = a;
  b.back() = 'j';
  std::string slashes(300, '/');
  std::set<std::string> names;
  for (const std::string& key : {a, b, slashes, slashes + "x"}) {
    auto name = DataStore::file_name_for_key(key);
    ASSERT_TRUE(name);
    EXPECT_LE(name->size(), 200u) << key.size();
    EXPECT_EQ(name->find('/'), std::string::npos);
    names.insert(*name);
  }
  EXPECT_EQ(names.size(), 4u);
}

TEST(DataStore, ReadsBackWhatWasSaved) {
  TempDir tmp;
  std::filesystem::path dir = tmp.path() / "new" / "store";
  DataStore store(dir);
  EXPECT_EQ(store.read("archive"), "") << "nothing saved yet";
  const std::string values[] = {"{\"a\":1}", "", std::string("bin\0ary\xff", 8), std::string(1 << 20, 'x')};
  for (const std::string& value : values) {
    ASSERT_TRUE(store.save("archive", value));
    EXPECT_EQ(store.read("archive"), value);
    EXPECT_EQ(DataStore(dir).read("archive"), value) << "a second store on the same directory";
  }
  ASSERT_TRUE(store.save("../escape", "x"));
  EXPECT_EQ(store.read("../escape"), "x");
  EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escape"));
  EXPECT_FALSE(store.save("", "x"));
  // Only the stored files: no temporary file is left behind.
  EXPECT_EQ(files_in(dir), (std::set<std::string>{"archive.dat", "%2E%2E%2Fescape.dat"}));
  EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST(DataStore, AFailedSaveKeepsTheStoredValue) {
  TempDir tmp;
  DataStore store(tmp.path());
  ASSERT_TRUE(store.save("archive", "old"));
  // The rename cannot replace a directory; the save must fail and leave the rest alone.
  std::filesystem::create_directory(tmp.path() / "other.dat");
  EXPECT_FALSE(store.save("other", "new"));
  EXPECT_EQ(store.read("archive"), "old");
  EXPECT_FALSE(store.save("archive", std::string((64u << 20) + 1, 'x'))) << "over the size limit";
  EXPECT_EQ(store.read("archive"), "old");
  EXPECT_EQ(files_in(tmp.path()), (std::set<std::string>{"archive.dat", "other.dat"}));
}

TEST(DataStore, AnUnreadableValueIsKeptAsideForTheUser) {
  for (bool huge : {true, false}) {
    TempDir tmp;
    if (huge) {
      std::ofstream(tmp.path() / "archive.dat") << "x";
      std::filesystem::resize_file(tmp.path() / "archive.dat", 1ull << 32);  // sparse: no disk used
    } else {
      std::filesystem::create_directory(tmp.path() / "archive.dat");  // reads fail, as on a bad disk
    }
    DataStore store(tmp.path());
    EXPECT_EQ(store.read("archive"), "") << huge;
    // The game starts afresh and saves; the unreadable file is still there beside it.
    ASSERT_TRUE(store.save("archive", "fresh"));
    EXPECT_EQ(store.read("archive"), "fresh");
    auto names = files_in(tmp.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.rbegin()->rfind("archive.dat.unreadable-", 0), 0u) << *names.rbegin();
  }
}

// A FIFO in a value's place would make open() wait for a writer forever: it is refused at once
// as not a regular file, and kept aside like any unreadable value.
TEST(DataStore, AFifoIsRefusedWithoutWaiting) {
  TempDir tmp;
  ASSERT_EQ(::mkfifo((tmp.path() / "archive.dat").c_str(), 0600), 0);
  ::alarm(20);  // a read that blocks fails the test instead of hanging it
  DataStore store(tmp.path());
  std::filesystem::path kept;
  EXPECT_EQ(store.read("archive", &kept), "");
  std::string text, error;
  ::mkfifo((tmp.path() / "host.json").c_str(), 0600);
  EXPECT_FALSE(host::read_whole_file(tmp.path() / "host.json", text, nullptr, &error));
  ::alarm(0);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(kept.filename().string().rfind("archive.dat.unreadable-", 0), 0u) << kept;
  EXPECT_TRUE(std::filesystem::is_fifo(kept));
}

// Each fault keeps its own copy, also within one second, and only the oldest beyond the last
// few are removed.
TEST(DataStore, KeepsTheLastFewUnreadableCopies) {
  TempDir tmp;
  DataStore store(tmp.path());
  std::vector<std::filesystem::path> kept;
  for (int i = 0; i < 5; ++i) {
    std::ofstream(tmp.path() / "archive.dat") << i;
    std::filesystem::resize_file(tmp.path() / "archive.dat", 65u << 20);  // too large to read; sparse
    std::filesystem::path aside;
    EXPECT_EQ(store.read("archive", &aside), "");
    ASSERT_FALSE(aside.empty()) << i;
    kept.push_back(aside);
  }
  std::set<std::string> names = files_in(tmp.path());
  EXPECT_EQ(names.size(), DataStore::KEPT_UNREADABLE);
  for (int i = 0; i < 5; ++i) {
    const std::filesystem::path& copy = kept[static_cast<size_t>(i)];
    const bool newest = i >= 5 - static_cast<int>(DataStore::KEPT_UNREADABLE);
    EXPECT_EQ(std::filesystem::exists(copy), newest) << i;
    if (newest) {
      EXPECT_EQ(std::ifstream(copy).get(), '0' + i) << i;
    }
  }
  EXPECT_EQ(store.path_of("archive"), tmp.path() / "archive.dat");
}

TEST(DataStore, RemovesTemporaryFilesOfDeadWritersOnly) {
  TempDir tmp;
  // A pid far above any pid_max is never alive; ours is.
  std::string dead = ".archive.dat.tmp-999999999-0";
  std::string alive = ".archive.dat.tmp-" + std::to_string(::getpid()) + "-7";
  for (const std::string& name : {dead, alive, std::string(".notes.txt")})
    std::ofstream(tmp.path() / name) << "x";
  DataStore store(tmp.path());
  ASSERT_TRUE(store.save("archive", "v"));
  EXPECT_EQ(files_in(tmp.path()), (std::set<std::string>{"archive.dat", alive, ".notes.txt"}));
}

}  // namespace
