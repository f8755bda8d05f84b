#include "aal/AHB.h"

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "aal/ASL.h"
#include "alib/Console.h"
#include "game/G.h"

namespace {

using aal::AHB;
using felt_test::FakeHost;

class AHBTest : public ::testing::Test {
 protected:
  void TearDown() override {
    AHB::install(nullptr);
    AHB::openGame = nullptr;
    game::G::player.reset();
  }
};

TEST_F(AHBTest, WithoutHostStartArgumentsAreTheDevelopmentOnes) {
  AHB::install(nullptr);
  EXPECT_EQ(AHB::argv.p, 1080);
  EXPECT_EQ(AHB::argv.locale, "zh-cn");
  EXPECT_EQ(AHB::argv.roundAd, 2);
  EXPECT_FALSE(AHB::ins->get_hasHost());
  EXPECT_EQ(AHB::ins->readData("archive"), "");
  EXPECT_EQ(AHB::ins->test("x"), "");
}

TEST_F(AHBTest, WithoutHostStatisticsAndLogPrint) {
  AHB::install(nullptr);
  alib::ConsoleCapture console;
  AHB::ins->statIt("GAME", "END", "SingleView", 1234);
  AHB::ins->statIt("BombView", "END_WIN", "");
  AHB::ins->log("start line");
  EXPECT_EQ(console.lines(),
            (std::vector<std::string>{"GAME\tEND\tSingleView\t1234", "BombView\tEND_WIN\t", "start line"}));
}

TEST_F(AHBTest, StartArgumentsFromTheHost) {
  struct Case {
    const char* argv;
    int p;
    const char* locale;
    int roundAd;
    bool complaint;
  };
  const std::vector<Case> cases = {
      {"720,en-us,3", 720, "en-us", 3, false}, {"540,fr,0", 540, "fr", 0, false}, {"", 0, "", 0, true},
      {"abc,en,x", 0, "en", 0, true},          {"1080,de", 1080, "de", 0, true},
  };
  for (const Case& c : cases) {
    alib::ConsoleCapture console;
    FakeHost host(c.argv);
    EXPECT_EQ(AHB::argv.p, c.p) << c.argv;
    EXPECT_EQ(AHB::argv.locale, c.locale) << c.argv;
    EXPECT_EQ(AHB::argv.roundAd, c.roundAd) << c.argv;
    EXPECT_EQ(console.has("AHB: start argument"), c.complaint) << c.argv;
  }
}

TEST_F(AHBTest, CallsJoinTheirArgumentsWithTheDelimiter) {
  FakeHost host;
  host.calls.clear();
  AHB::ins->statIt("GAME", "PLAY", "SingleView");
  AHB::ins->statIt("GAME", "END", "SingleView", 20000.5);
  AHB::ins->statIt("GAME", std::nullopt, std::nullopt, 3);
  AHB::ins->showAd(3);
  AHB::ins->closeAd(2);
  AHB::ins->rateIt();
  AHB::ins->saveSnapshot();
  AHB::ins->saveData("archive", "{\"a\":1}");
  using Call = std::pair<std::string, std::string>;
  EXPECT_EQ(host.calls, (std::vector<Call>{
                            {"statIt", "GAME---KJQ---PLAY---KJQ---SingleView"},
                            {"statIt", "GAME---KJQ---END---KJQ---SingleView---KJQ---20000.5"},
                            {"statIt", "GAME---KJQ------KJQ------KJQ---3"},
                            {"showAd", "3"},
                            {"closeAd", "2"},
                            {"rateIt", ""},
                            {"saveSnapshot", ""},
                            {"saveData", "archive---KJQ---{\"a\":1}"},
                        }));
  EXPECT_EQ(AHB::ins->readData("archive"), "{\"a\":1}");
  EXPECT_EQ(AHB::ins->convertUrlVar("$SYS/x"), "host:$SYS/x");
}

TEST_F(AHBTest, EveryMethodReachesTheHostUnderItsName) {
  FakeHost host;
  host.answer = "ok";
  host.calls.clear();
  EXPECT_EQ(AHB::ins->test("t"), "ok");
  AHB::ins->showTip("tip");
  EXPECT_EQ(AHB::ins->appExit(), "ok");
  EXPECT_EQ(AHB::ins->getEnvir("k"), "ok");
  AHB::ins->openLink("u");
  EXPECT_EQ(AHB::ins->getSnapshotUri(), "ok");
  AHB::ins->copyShareLink();
  AHB::ins->shareQrCode();
  AHB::ins->shareImage("img");
  AHB::ins->log("line");
  std::vector<std::string> methods;
  for (const auto& [m, a] : host.calls) methods.push_back(m);
  EXPECT_EQ(methods,
            (std::vector<std::string>{"test", "showTip", "appExit", "getEnvir", "openLink", "getSnapshotUri",
                                      "copyShareLink", "shareQrCode", "shareImage", "log"}));
}

TEST_F(AHBTest, AdvertRhythm) {
  struct Case {
    const char* argv;
    std::vector<long long> shown;  // the n in 1..9 for which an advert is shown
  };
  const std::vector<Case> cases = {
      {"720,en,0", {}}, {"720,en,3", {3, 6, 9}}, {"720,en,1", {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  for (const Case& c : cases) {
    FakeHost host(c.argv);
    std::vector<long long> shown;
    for (long long n = 1; n <= 9; ++n) {
      std::size_t before = host.argsOf("showAd").size();
      AHB::ins->roundAd(n);
      if (host.argsOf("showAd").size() > before) shown.push_back(n);
    }
    EXPECT_EQ(shown, c.shown) << c.argv;
    for (const std::string& slot : host.argsOf("showAd")) EXPECT_EQ(slot, "1");
  }
}

TEST_F(AHBTest, UrlVariablesWithoutHost) {
  AHB::install(nullptr);
  AHB::set_devWebHost("http://localhost:9");
  struct Case {
    const char* in;
    const char* out;
  };
  const std::vector<Case> cases = {
      {"$SYS/$NO", "android/16"},
      {"$webHost/a?c=$CN&l=$I3-$I6", "http://localhost:9/a?c=play&l=zh-cn"},
      {"$cdnHost/$SYS/$SYS", "http://localhost:9/android/android"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(AHB::ins->convertUrlVar(c.in), c.out);
  // A base given with its slash still meets the path at one slash.
  for (const char* base : {"http://localhost:9/", "http://localhost:9//"}) {
    AHB::set_devWebHost(base);
    EXPECT_EQ(AHB::ins->convertUrlVar("$webHost/levels/1.png"), "http://localhost:9/levels/1.png") << base;
  }
  AHB::set_devWebHost("file:///");
  EXPECT_EQ(AHB::ins->convertUrlVar("$webHost/levels/1.png"), "file:///levels/1.png");
  AHB::set_devWebHost("http://127.0.0.1:8080");
}

TEST_F(AHBTest, AppExitOutsideAGameSavesTheArchiveOnly) {
  FakeHost host;
  game::G::player = std::make_unique<model::Player>();
  game::G::player->model = std::make_shared<nlohmann::json>(nlohmann::json{{"flags", 1}});
  host.calls.clear();
  alib::ConsoleCapture console;
  NativeBridgeOnAppExit();
  EXPECT_EQ(console.lines().front(), "NativeBridgeOnAppExit");
  EXPECT_EQ(host.stored["archive"], "{\"flags\":1}");
  EXPECT_TRUE(host.argsOf("statIt").empty());
}

TEST_F(AHBTest, AppExitDuringAGameReportsIt) {
  FakeHost host;
  AHB::openGame = [] { return AHB::OpenGame{"BombView", 4500}; };
  NativeBridgeOnAppExit();
  EXPECT_EQ(host.argsOf("statIt"),
            (std::vector<std::string>{"GAME---KJQ---EXIT_APP---KJQ---BombView---KJQ---4500"}));
  EXPECT_TRUE(host.argsOf("saveData").empty());  // no profile yet
}

}  // namespace
