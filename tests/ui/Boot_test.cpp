// The boot: paths of a resolution class, table names, the screen scale and bars of Main.start
// with its start line, the loading label through all fourteen steps, and the scene lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "aal/AHB.h"
#include "alib/Console.h"
#include "boot/AppBase.h"
#include "boot/Exports.h"
#include "boot/MainScene.h"
#include "boot/R.h"
#include "engine/Application.h"
#include "engine/Label.h"
#include "engine/io/Files.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/Stage.h"

namespace fs = std::filesystem;

namespace {

TEST(R, ClassNamesTheBundleSheetAndImages) {
  boot::R::reset();
  boot::R::substitute(720);
  EXPECT_EQ(boot::R::DOM, "dom/ir_720.json");
  EXPECT_EQ(boot::R::SHEET_1_CNF, "image_sheet/1/ir_720.plist");
  EXPECT_EQ(boot::R::SHEET_1_PNG, "image_sheet/1/ir_720.png");
  EXPECT_EQ(boot::R::PRELOAD.front(), "image_file/ir_720/image9_1.png");
  EXPECT_EQ(boot::R::PRELOAD.back(), "image_file/ir_720/wallpaper_2.jpg");
  EXPECT_EQ(boot::R::stepCount(), 14);
  boot::R::substitute(540);  // once substituted, the paths stay
  EXPECT_EQ(boot::R::DOM, "dom/ir_720.json");
  boot::R::reset();
  EXPECT_EQ(boot::R::DOM, "dom/{p}.json");
  EXPECT_EQ(boot::R::PRELOAD[7], "image_file/{p}/help_1.jpg");
}

TEST(R, TableNamesComeFromTheFileNames) {
  std::vector<std::string> names;
  for (const std::string& p : boot::R::CSV) names.push_back(boot::R::tableName(p));
  EXPECT_EQ(names, (std::vector<std::string>{"role", "role_player", "language_strings", "language_support"}));
  EXPECT_EQ(boot::R::tableName("a/b.c.csv"), "b");
}

TEST(AppBase, UnknownSceneNamesItsSearchPaths) {
  boot::mainApp app;
  EXPECT_EQ(app.notFoundMessage("nowhere"),
            "AppBase:createView() - not found view \"nowhere\" in search paths \"code\"");
}

// A resource tree with just enough for the boot: a configuration, a bundle whose home screen
// has every part the code binds, and the four tables. No pictures at all.
void writeTree(const fs::path& root, double w, double h) {
  fs::create_directories(root / "conf");
  fs::create_directories(root / "dom");
  std::ofstream(root / "conf/game.json") << R"({"urls": {"checkout": "http://nowhere/news.json"}})";
  nlohmann::json dom = {{"HEADER", {{"W", w}, {"H", h}, {"S", 1}}},
                        {"ex.view_.Home",
                         {{"L",
                           {{{"B", "aui.Button"}, {"N", "_singleMode"}},
                            {{"B", "aui.Button"}, {"N", "_computerMode"}},
                            {{"B", "aui.Button"}, {"N", "_challengeMode"}},
                            {{"B", "aui.Button"}, {"N", "_timeMode"}},
                            {{"B", "aui.Button"}, {"N", "_checkout"}},
                            {{"B", "ex.view_.SelectLanguage"}, {"N", "_lang"}},
                            {{"B", "aal.AGL_Image"}, {"N", "_bg"}}}}}}};
  std::ofstream(root / ("dom/ir_" + std::to_string(static_cast<int>(std::min(w, h))) + ".json"))
      << dom.dump();
  std::ofstream(root / "conf/role.csv") << "id:int\n0\n";
  std::ofstream(root / "conf/role_player.csv") << "id:int\n0\n";
  std::ofstream(root / "conf/language_strings.csv") << "id:int,en:string\n2301,Solo\n";
  std::ofstream(root / "conf/language_support.csv")
      << "field:string,name:string,iso_639_3166:strings\nen,English,en\n";
}

class Boot : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("felt-boot-" + std::to_string(::getpid()));
    fs::remove_all(root);
    launch = fs::current_path();
  }
  void TearDown() override {
    if (engine::Application::exists()) engine::Application::destroy();
    game::Game::hud.reset();
    game::Game::ins.reset();
    game::Stage::ins.reset();
    fs::current_path(launch);
    fs::remove_all(root);
    boot::R::reset();
  }
  // Boots headless in a window of the given size; returns the scene after `steps` frames.
  void boot(int winW, int winH, double designW, double designH) {
    writeTree(root, designW, designH);
    engine::set_resource_root(root);
    fs::current_path(root);
    engine::AppConfig config;
    config.headless = true;
    config.width = winW;
    config.height = winH;
    ASSERT_TRUE(engine::Application::create(config));
    aal::AHB::install(nullptr);
    aal::AHB::argv.p = static_cast<int>(std::min(designW, designH));
    boot::fillExports();
    boot::R::reset();
    boot::MainScene::registerModule();
    app = std::make_unique<boot::mainApp>();
    ASSERT_TRUE(app->run());
  }
  boot::MainScene& scene() { return *static_cast<boot::MainScene*>(app->get_scene()); }

  fs::path root, launch;
  std::unique_ptr<boot::mainApp> app;
};

TEST_F(Boot, LoadingLabelCountsFourteenStepsEvenWithoutPictures) {
  alib::ConsoleCapture console;
  boot(1080, 540, 1080, 540);
  std::vector<std::string> seen{scene().get_preloadText()->text()};
  while (!scene().get_started() && seen.size() < 40) {
    engine::Application::instance().step(0.02);
    if (scene().get_preloadText()) seen.push_back(scene().get_preloadText()->text());
  }
  std::vector<std::string> want{"LOADING"};
  for (int i = 1; i <= 13; ++i) want.push_back("LOADING(" + std::to_string(i) + "/14)");
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(scene().get_started());
  int missing = 0;
  for (const std::string& line : console.lines()) missing += line.rfind("error preload file:", 0) == 0;
  EXPECT_EQ(missing, 14);
  EXPECT_TRUE(console.has("[MAIN]START:GWS:1,SW:1080,SH:540,GW:1080,GH:540"));
  // The home screen is up, over the content view, under the overlay.
  ASSERT_EQ(game::Game::ins->get_num_children(), 2);
  EXPECT_EQ(game::Game::ins->get_contentView()->get_num_children(), 1);
}

TEST_F(Boot, StartFitsTheDesignIntoTheWindow) {
  struct Case {
    int winW, winH;
    double designW, designH;
    double ws, gx, gy;
    const char* line;
  } cases[] = {
      {1080, 540, 1080, 540, 1, 0, 0, "[MAIN]START:GWS:1,SW:1080,SH:540,GW:1080,GH:540"},
      {800, 480, 1080, 540, 0.74, 0, 40, "[MAIN]START:GWS:0.74,SW:800,SH:480,GW:1080,GH:540"},
      {1280, 540, 1080, 540, 1, 100, 0, "[MAIN]START:GWS:1,SW:1280,SH:540,GW:1080,GH:540"},
  };
  for (const Case& c : cases) {
    alib::ConsoleCapture console;
    boot(c.winW, c.winH, c.designW, c.designH);
    for (int i = 0; i < 16 && !scene().get_started(); ++i) engine::Application::instance().step(0.02);
    ASSERT_TRUE(scene().get_started());
    EXPECT_EQ(game::Game::WS, c.ws);
    EXPECT_EQ(game::Game::ins->get_x(), c.gx);
    EXPECT_EQ(game::Game::ins->get_y(), c.gy);
    EXPECT_TRUE(console.has(c.line)) << c.line;
    app.reset();
    engine::Application::destroy();
    game::Game::hud.reset();
    game::Game::ins.reset();
    game::Stage::ins.reset();
  }
}

}  // namespace
