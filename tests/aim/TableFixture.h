// A headless table game with the control panel: the table's test view plus a WorldCtrl built
// from the layout sources (1080 class, scale 1), in-memory pictures, recorded sounds and ball
// models. Touches are handed to the controls' handlers as window points.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AimTestView.h"
#include "LayoutBundle.h"
#include "aal/AAL.h"
#include "aal/ALB.h"
#include "alib/ATween.h"
#include "boot/ATouchEvent.h"
#include "boot/Exports.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ex/w_part/BallModels.h"
#include "ex/w_part/BallView.h"
#include "ex/w_part/Cue.h"
#include "ex/w_part/CueCurve.h"
#include "ex/w_part/CueLine.h"
#include "ex/w_part/CuePower.h"
#include "ex/w_part/PoolController.h"
#include "ex/world_/TableTestView.h"
#include "ex/world_/WorldBody.h"
#include "ex/world_/WorldCtrl.h"
#include "ex/world_/WorldView.h"
#include "game/Conf.h"
#include "game/Def.h"
#include "game/G.h"
#include "game/Game.h"
#include "game/Stage.h"
#include "model/Player.h"

namespace aim_test {

inline engine::Image solidImage(int w, int h) {
  engine::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  return img;
}

inline nlohmann::json readSource(const std::string& name) {
  std::ifstream in(std::string(FELT_LAYOUT_SRC) + "/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str(), nullptr, true, true);
}

class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    alib::ATween::purgeAll();
    game::Game::W = 2160;
    game::Game::H = 1080;
    game::Game::S = 1;
    game::Game::WS = 1;
    game::Game::P = 1080;
    game::Conf::ACT_BALL_RADIUS = game::Conf::STD_BALL_RADIUS;
    game::Conf::POOL_FRAME_SCALE = 1;
    ex::w_part::CueLine::lineScale = 6;
    ex::w_part::CueLine::lineWidth = 2;
    game::G::seedRandom(7);
    game::G::player = std::make_unique<model::Player>();
    game::G::player->model = std::make_shared<nlohmann::json>(nlohmann::json::object());
    addPictures();
    boot::fillExports();
    ex::world_::WorldCtrl::fillExports();
    nlohmann::json entries = nlohmann::json::object();
    for (const char* f : {"world_body.json", "world_parts.json", "buttons.json", "world_ctrl.json",
                          "cue.json", "cue_power.json", "cue_curve.json", "ball_move_board.json"}) {
      auto r = layout::merge_source(readSource(f), f, entries);
      ASSERT_TRUE(r.ok()) << r.error;
    }
    aal::ALB::load(layout::build_bundle(entries, {1080, 2160, 1080, 1}));
    for (const auto& [id, path] : game::Def::SND::FILES) aal::AAL::ins->addSound(id, path);
    aal::AAL::install(nullptr);
    aal::AAL::get_recorder().calls.clear();
    ex::w_part::BallModels::install(&models);

    scene = engine::Node::create();
    engine::Application::instance().run_scene(scene);
    game::Stage::ins = std::make_shared<game::Stage>();
    scene->add_child(game::Stage::ins->get_view_ref());
  }

  void TearDown() override {
    if (view) view->remove_from_parent();
    view.reset();
    alib::ATween::purgeAll();
    ex::w_part::BallModels::install(nullptr);
    game::Stage::ins.reset();
    game::G::player.reset();
    scene->remove_all_children();
    scene.reset();
  }

  static void addPictures(double scale = 1) {
    auto& tc = engine::TextureCache::instance();
    tc.add_image("image_file/ir_1080/table.png", solidImage(1800, 972));
    tc.add_image("image_file/ir_1080/wallpaper_2.jpg", solidImage(192, 108));
    auto sheet = tc.add_image("image_sheet/1/ir_1080.png", solidImage(1024, 1024));
    struct Frame {
      const char* name;
      int w, h;
    };
    const Frame frames[] = {
        {"white", 12, 12},           {"hole_corner", 96, 96},       {"hole_side", 80, 80},
        {"ball_shadow", 72, 72},     {"ball_halo", 120, 120},       {"cylinder", 72, 72},
        {"turn_arrow_left", 60, 72}, {"turn_arrow_right", 60, 72},  {"cue_stick", 960, 30},
        {"power_bar", 132, 660},     {"power_cue", 42, 600},        {"curve_rule", 96, 480},
        {"curve_pointer", 132, 36},  {"ball_move_board", 240, 240}, {"ball_move_arrow", 96, 96},
        {"ball_move_ok", 96, 96}};
    for (const auto& f : frames) addFrame(sheet, f.name, f.w * scale, f.h * scale);
    for (const char* look : {"btn_toggle", "btn_tab", "btn_wide", "btn_round", "btn_blue"}) {
      for (const char* st : {"up", "over", "down", "checked_up", "checked_over", "checked_down"}) {
        const int size = std::string(look) == "btn_toggle" ? 108 : 96;
        addFrame(sheet, (std::string(look) + "_" + st).c_str(), size * scale, size * scale);
      }
    }
    for (const char* icon :
         {"icon_curve_reset", "icon_aim_line", "icon_aim_rotate", "icon_arrow_up", "icon_arrow_down"})
      addFrame(sheet, icon, 72 * scale, 72 * scale);
  }
  static void addFrame(const std::shared_ptr<engine::Texture>& sheet, const char* name, double w, double h) {
    auto f = std::make_shared<engine::SpriteFrame>();
    f->texture = sheet;
    f->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    f->original_size = {static_cast<float>(w), static_cast<float>(h)};
    engine::SpriteFrameCache::instance().add_frame(std::string("image_sheet/1/") + name + ".png", f);
  }

  AimTestView& open(int computerLevel = 0) {
    auto v = std::make_shared<AimTestView>(computerLevel);
    view = v;
    game::Stage::ins->add_child(v);
    return *v;
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) {
      alib::ATween::updateAll(20);
      if (ex::world_::WorldView::ins) ex::world_::WorldView::ins->onFrame();
    }
  }

  // The window point of a point in a node's local space (no rotation above the node).
  static aal::AGL_Point windowOf(const aal::AGL_Node& node, aal::AGL_Point local) {
    for (const aal::AGL_Node* n = &node; n; n = n->get_parent()) {
      local.x += n->get_x();
      local.y += n->get_y();
    }
    return local;
  }
  static aui::ATouchEvent touchAt(aal::AGL_Point window, const char* type = "pointermove") {
    aui::ATouchEvent e;
    e.type = type;
    e.point = window;
    return e;
  }

  // Leaves only the given balls on the table (the others potted away from the aim).
  void keepOnly(std::initializer_list<int> nos) {
    auto& pool = *view->_pool;
    std::vector<ex::w_part::BallPtr> keep;
    for (const auto& b : pool.ballsOnTable) {
      for (int no : nos)
        if (b->no == no) keep.push_back(b);
    }
    pool.ballsOnTable = keep;
  }
  ex::w_part::BallPtr ball(int no) { return view->_pool->getBall(no); }

  static int soundCount(const std::string& file = "sound/game/cue_collision.mp3") {
    int n = 0;
    for (const auto& c : aal::AAL::get_recorder().calls)
      if (c == "effect " + file) ++n;
    return n;
  }
  static double len(aal::AGL_Point a, aal::AGL_Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

  ex::w_part::RecordingBallModels models;
  std::shared_ptr<AimTestView> view;
  std::shared_ptr<engine::Node> scene;
};

}  // namespace aim_test
