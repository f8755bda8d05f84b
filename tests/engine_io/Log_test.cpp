/*
 * Checks both ends of the engine's shared log sink: what an installed sink receives, and what
 * reaches stderr when the sink is empty. Each test puts back the sink it replaced.
 */
#include "engine/io/Log.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

TEST(LogTest, SinkGetsOneFlatLinePerCallAndIsRestored) {
  felt_test::LogCapture outer;
  {
    felt_test::LogCapture inner;
    engine::log_info("audio", "sound on");
    engine::log_warn("http", "GET x: timed out");
    engine::log_error("files", "two\nlines\r\nhere");
    auto entries = inner.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::info);
    EXPECT_EQ(entries[1].module, "http");
    EXPECT_EQ(entries[2].level, engine::LogLevel::error);
    // The newline becomes one space and the \r\n pair two, one per character, hence the double
    // space before "here".
    EXPECT_EQ(entries[2].message, "two lines  here");
  }
  // The inner capture put the outer one back.
  engine::log_warn("files", "after");
  ASSERT_EQ(outer.entries().size(), 1u);
  EXPECT_EQ(outer.entries()[0].message, "after");
}

TEST(LogTest, WithoutSinkLinesGoToStderrWithLevelAndModule) {
  auto previous = engine::set_log_sink({});
  testing::internal::CaptureStderr();
  engine::log_warn("files", "cannot read 'x' (not found)");
  const std::string err = testing::internal::GetCapturedStderr();
  // Put back before the comparison, so that a mismatch is reported with the earlier sink in place.
  engine::set_log_sink(std::move(previous));
  EXPECT_EQ(err, "[warn] files: cannot read 'x' (not found)\n");
}

}  // namespace
