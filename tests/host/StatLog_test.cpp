#include "host/StatLog.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "TempDir.h"

namespace {

using nlohmann::json;

std::vector<json> lines_of(const std::filesystem::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

TEST(StatLog, OneJsonObjectPerEvent) {
  // 2026-12-23 02:24:30.123 UTC
  auto time = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797992670123));
  const struct {
    std::optional<std::string_view> value;
    json expected;
  } cases[] = {
      {std::nullopt, nullptr}, {"12345", 12345}, {"-7", -7}, {"2.5", 2.5}, {"", ""},
      {"12ms", "12ms"},        {"nan", "nan"},
  };
  for (const auto& c : cases) {
    json line = json::parse(host::StatLog::format_line("GAME", "END", "SingleView", c.value, time));
    EXPECT_EQ(line["time"], "2026-12-23T02:24:30.123Z");
    EXPECT_EQ(line["category"], "GAME");
    EXPECT_EQ(line["action"], "END");
    EXPECT_EQ(line["label"], "SingleView");
    EXPECT_EQ(line["value"], c.expected) << c.value.value_or("(absent)");
  }
  // Broken UTF-8 from the game must not lose the event (the JSON writer would throw on it).
  std::string text = host::StatLog::format_line("GAME", "PLAY", "bad\xff\xfe", std::nullopt, time);
  EXPECT_EQ(json::parse(text)["label"], "bad\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(StatLog, AppendsLinesAndStartsAnewWhenFull) {
  TempDir tmp;
  std::filesystem::path file = tmp.path() / "sub" / "stats.jsonl";
  host::StatLog log(file, 300);
  ASSERT_TRUE(log.append("GAME", "PLAY", "BombView", std::nullopt));
  ASSERT_TRUE(log.append("GAME", "END", "BombView", "61020"));
  auto lines = lines_of(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["action"], "PLAY");
  EXPECT_EQ(lines[1]["value"], 61020);

  for (int i = 0; i < 4; ++i) ASSERT_TRUE(log.append("BombView", "END_WIN", "", std::nullopt));
  std::filesystem::path older = file;
  older += ".1";
  ASSERT_TRUE(std::filesystem::exists(older));
  EXPECT_LE(std::filesystem::file_size(file), 300u + 200u);
  EXPECT_EQ(lines_of(older).size() + lines_of(file).size(), 6u) << "no event is lost by the rotation";
}

}  // namespace
