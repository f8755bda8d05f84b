// A headless engine with the game's root nodes, a small bundle and in-memory images, so node,
// layout, touch and root-view cases run without a display or resource files.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "aal/AGL_Node.h"
#include "aal/ALB.h"
#include "alib/ATween.h"
#include "boot/TouchRouter.h"
#include "engine/Application.h"
#include "game/Game.h"
#include "game/Hud.h"
#include "game/Stage.h"
#include "support/Pictures.h"

namespace nodes_test {

// Window 1080 x 600 around a 2160 x 1080 design at WS 0.5: bars of 30 above and below.
class NodesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    alib::ATween::purgeAll();
    boot::TouchRouter::ins().reset();
    game::Stage::W = 1080;
    game::Stage::H = 600;
    game::Game::W = 2160;
    game::Game::H = 1080;
    game::Game::S = 1;
    game::Game::WS = 0.5;
    game::Game::WW = 1080;
    game::Game::WH = 540;
    game::Game::P = 1080;
    felt_test::addImageFile("img30x40.png", 30, 40);
    felt_test::addImageFile("image9_3.png", 60, 40);
    felt_test::addImageFile("bg.png", 216, 108);
    felt_test::addSheetFrame("image_sheet/shape_black.png", 4, 4);
    felt_test::addSheetFrame("image_sheet/dot.png", 10, 10);
    aal::ALB::load(bundle());

    scene = engine::Node::create();
    engine::Application::instance().run_scene(scene);
    game::Stage::ins = std::make_shared<game::Stage>();
    game::Stage::ins->set_name("Stage");
    game::Stage::ins->get_view()->set_position(0, static_cast<float>(game::Stage::H));
    scene->add_child(game::Stage::ins->get_view_ref());
    game::Game::ins = std::make_shared<game::Game>();
    game::Game::ins->set_name("Game");
    game::Game::ins->set_transform(0, 30, 0.5, 0, 0, 0.5);
    game::Stage::ins->add_child(game::Game::ins);
  }

  void TearDown() override {
    alib::ATween::purgeAll();
    boot::TouchRouter::ins().reset();
    game::Game::hud.reset();
    game::Game::ins.reset();
    game::Stage::ins.reset();
    scene->remove_all_children();
    scene.reset();
  }

  // The design-area point (x, y) as the engine's touch location (window pixels, y up).
  static engine::Vec2 touchAt(double x, double y) {
    double wx = game::Game::ins->get_x() + x * game::Game::WS;
    double wy = game::Game::ins->get_y() + y * game::Game::WS;
    return {static_cast<float>(wx), static_cast<float>(game::Stage::H - wy)};
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) {
      alib::ATween::updateAll(20);
      engine::Application::instance().step(0.02);
    }
  }

  virtual nlohmann::json bundle() {
    return nlohmann::json::parse(R"J({
      "HEADER": {"W": 2160, "H": 1080, "S": 1},
      "ex.shape_.Black1": {"B": "image_sheet/shape_black.png"},
      "ex.view_.Home": {"L": [
        {"B": "image_file/{p}/bg.png", "N": "_bg"},
        {"B": "image_file/{p}/img30x40.png", "N": "_close", "M": {"x": 100, "y": 50}},
        {"B": "aal.AGL_Text", "N": "_title", "W": 400, "H": 80, "T": "Felt", "alignment": "center",
         "S": {"color": "#FF0000", "size": 40}}
      ]}
    })J");
  }

  std::shared_ptr<engine::Node> scene;
};

}  // namespace nodes_test
