// The game's bridge (AHB, ASL, NativeBridgeOnAppExit) talking to the desktop host, as in the game.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "aal/AHB.h"
#include "aal/ASL.h"
#include "alib/Console.h"
#include "game/G.h"
#include "host/DesktopHost.h"

namespace {

std::vector<nlohmann::json> stat_lines(const std::filesystem::path& dir) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(dir / "stats.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class HostBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::HostSettings settings;
    settings.locale = "de-at";
    settings.round_ad = 0;
    desktop = std::make_unique<host::DesktopHost>(settings, tmp.path(), "file:///content");
    desktop->set_window_size(1366, 768);
    aal::AHB::install(desktop.get());
  }
  void TearDown() override {
    aal::AHB::install(nullptr);
    aal::AHB::openGame = nullptr;
    game::G::player.reset();
  }

  TempDir tmp;
  std::unique_ptr<host::DesktopHost> desktop;
  alib::ConsoleCapture console;  // keeps the game's lines out of the test output
};

TEST_F(HostBridgeTest, StartArgumentsReachTheGame) {
  EXPECT_EQ(aal::AHB::argv.p, 720);
  EXPECT_EQ(aal::AHB::argv.locale, "de-at");
  EXPECT_EQ(aal::AHB::argv.roundAd, 0);
}

TEST_F(HostBridgeTest, TheArchiveSurvivesARestart) {
  nlohmann::json archive = {{"c_win", 3}, {"ch_levels", {{"12", {2}}}}, {"uname", "Zoë---KJQ---"}};
  aal::ASL::saveToLocal(game::G::ARCHIVE_NAME, archive);
  host::DesktopHost restarted(desktop->settings(), tmp.path(), "file:///content");
  aal::AHB::install(&restarted);
  EXPECT_EQ(aal::ASL::getFromLocal(game::G::ARCHIVE_NAME), archive);
  EXPECT_EQ(aal::ASL::getFromLocal("never-saved"), nlohmann::json::object());
}

TEST_F(HostBridgeTest, StatisticsAndAddresses) {
  aal::AHB::ins->statIt("GAME", "END", "BombView", 61020);
  aal::AHB::ins->statIt("BombView", "END_WIN", "");
  auto lines = stat_lines(tmp.path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["value"], 61020);
  EXPECT_EQ(lines[1]["action"], "END_WIN");
  EXPECT_EQ(aal::AHB::ins->convertUrlVar("$webHost/news.json?l=$I3&r=$I6"),
            "file:///content/news.json?l=de&r=at");
}

TEST_F(HostBridgeTest, AppExitSavesTheArchiveAndReportsAnOpenGame) {
  game::G::player = std::make_unique<model::Player>();
  game::G::player->init(std::make_shared<nlohmann::json>(nlohmann::json{{"s_score", 120}}), nullptr, nullptr);
  NativeBridgeOnAppExit();
  EXPECT_EQ(nlohmann::json::parse(desktop->host_call("readData", "archive"))["s_score"], 120);
  EXPECT_TRUE(stat_lines(tmp.path()).empty()) << "no game open: no statistics event";

  aal::AHB::openGame = [] { return std::optional<aal::AHB::OpenGame>({"SingleView", 4500}); };
  NativeBridgeOnAppExit();
  auto lines = stat_lines(tmp.path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["action"], "EXIT_APP");
  EXPECT_EQ(lines[0]["label"], "SingleView");
  EXPECT_EQ(lines[0]["value"], 4500);
}

}  // namespace
