#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"

namespace {

using engine::FileError;
using engine::PathAccess;
using felt_test::LogCapture;
using felt_test::TempDir;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_root_ = engine::resource_root();
    root_.write("conf/game.json", "{\"local\": {}}\n");
    root_.write("image_file/a b/ball.bin", std::string("\x89PNG\0\x01\xff", 7));
    root_.write("empty.txt", "");
    engine::set_resource_root(root_.path() / "");
  }
  void TearDown() override { engine::set_resource_root(previous_root_); }

  TempDir root_;
  TempDir outside_;
  std::filesystem::path previous_root_;
};

TEST_F(FilesTest, ReadsTextAndBytesRelativeToTheRoot) {
  auto text = engine::read_text("conf/game.json");
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.data, "{\"local\": {}}\n");

  auto bytes = engine::read_bytes("image_file/a b/ball.bin");
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(bytes.data, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1, 0xff}));

  // "." parts stay inside the root; an empty file is a file.
  EXPECT_TRUE(engine::read_text("./conf/./game.json").ok());
  auto empty = engine::read_text("empty.txt");
  EXPECT_TRUE(empty.ok());
  EXPECT_TRUE(empty.data.empty());
}

TEST_F(FilesTest, RefusesBadPathsAndLogsOneLineNamingThePath) {
  const std::string outside = outside_.write("secret.txt", "no").string();
  const struct {
    std::string path;
    FileError error;
  } cases[] = {
      {"", FileError::empty_path},
      {std::string("conf/game.json\0.png", 19), FileError::invalid_path},
      {outside, FileError::absolute_path},
      {"../secret.txt", FileError::escapes_root},
      {"conf/../../secret.txt", FileError::escapes_root},
      {"conf/..", FileError::escapes_root},
      {"conf/missing.json", FileError::not_found},
      {"missing/dir/x", FileError::not_found},
      {"conf", FileError::not_a_file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    auto text = engine::read_text(c.path);
    EXPECT_EQ(text.error, c.error);
    EXPECT_TRUE(text.data.empty());
    auto bytes = engine::read_bytes(c.path);
    EXPECT_EQ(bytes.error, c.error);
    EXPECT_FALSE(engine::file_exists(c.path));
    // One line per failed read (file_exists stays quiet), naming the module and the path.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::warn);
    EXPECT_EQ(log.count("files", "'" + c.path + "'"), 2);
    EXPECT_EQ(log.count("files", engine::describe(c.error)), 2);
  }
}

TEST_F(FilesTest, AbsolutePathsOnlyWhenAskedFor) {
  const auto outside = outside_.write("notes.txt", "outside");
  EXPECT_FALSE(engine::file_exists(outside.string()));
  EXPECT_TRUE(engine::file_exists(outside.string(), PathAccess::allow_absolute));
  auto text = engine::read_text(outside.string(), PathAccess::allow_absolute);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.data, "outside");
  // Relative paths still resolve under the root and still may not climb out.
  EXPECT_TRUE(engine::read_text("conf/game.json", PathAccess::allow_absolute).ok());
  LogCapture log;
  EXPECT_EQ(engine::read_text("../x", PathAccess::allow_absolute).error, FileError::escapes_root);
}

TEST_F(FilesTest, ResolvesUnderTheRootAndFollowsItsChanges) {
  auto resolved = engine::resolve_path("conf/game.json");
  ASSERT_TRUE(resolved.ok());
  EXPECT_TRUE(std::filesystem::equivalent(resolved.data, root_.path() / "conf" / "game.json"));
  EXPECT_EQ(engine::resolve_path("../x").error, FileError::escapes_root);

  engine::set_resource_root(outside_.path());
  EXPECT_FALSE(engine::file_exists("conf/game.json"));
  outside_.write("conf/game.json", "other");
  EXPECT_EQ(engine::read_text("conf/game.json").data, "other");

  // Clearing the root means the current folder, never the file system's root.
  engine::set_resource_root("");
  EXPECT_EQ(engine::resource_root(), std::filesystem::path("."));
}

}  // namespace
