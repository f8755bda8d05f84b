// A headless engine with the game's root nodes, the table's own bundle entries (built from the
// layout sources for the 1080 class) over in-memory pictures, recorded sounds and ball models.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "LayoutBundle.h"
#include "aal/AAL.h"
#include "aal/ALB.h"
#include "alib/ATween.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ex/w_part/BallModels.h"
#include "ex/world_/TableTestView.h"
#include "ex/world_/WorldBody.h"
#include "ex/world_/WorldView.h"
#include "game/Conf.h"
#include "game/Def.h"
#include "game/G.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/Stage.h"
#include "model/Layout.h"

namespace world_test {

inline engine::Image solidImage(int w, int h) {
  engine::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  return img;
}

// A table with a rack given as it stands, optionally as the bomb mode.
class FixedRackView : public ex::world_::TableTestView {
 public:
  FixedRackView(std::vector<double> items, std::vector<double> bombInfos, bool bomb) {
    _items = std::move(items);
    _bombInfos = std::move(bombInfos);
    if (bomb) cname = "BombView";
  }
  std::shared_ptr<model::Layout> createLayout() override {
    auto l = std::make_shared<model::Layout>();
    l->set_itemPoints(_items);
    l->itemBombInfos = _bombInfos;
    return l;
  }
  std::vector<double> _items, _bombInfos;
};

class WorldEnv : public ::testing::Environment {
 public:
  void SetUp() override {
    engine::AppConfig cfg;
    cfg.headless = true;
    engine::Application::create(cfg);
  }
  void TearDown() override { engine::Application::destroy(); }
};

inline nlohmann::json readSource(const std::string& name) {
  std::ifstream in(std::string(FELT_LAYOUT_SRC) + "/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str(), nullptr, true, true);
}

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    alib::ATween::purgeAll();
    game::Game::W = 2160;
    game::Game::H = 1080;
    game::Game::S = 1;
    game::Game::P = 1080;
    game::Conf::ACT_BALL_RADIUS = game::Conf::STD_BALL_RADIUS;
    game::Conf::POOL_FRAME_SCALE = 1;
    game::G::seedRandom(7);
    game::G::player = std::make_unique<model::Player>();
    game::G::player->model = std::make_shared<nlohmann::json>(nlohmann::json{{"flags", 4}});
    addPictures();
    nlohmann::json entries = nlohmann::json::object();
    for (const char* f : {"world_body.json", "world_parts.json"}) {
      auto r = layout::merge_source(readSource(f), f, entries);
      ASSERT_TRUE(r.ok()) << r.error;
    }
    aal::ALB::load(layout::build_bundle(entries, {1080, 2160, 1080, 1}));
    for (const auto& [id, path] : game::Def::SND::FILES) aal::AAL::ins->addSound(id, path);
    aal::AAL::install(nullptr);
    sounds().calls.clear();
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
    game::G::player.reset();
    game::Stage::ins.reset();
    scene->remove_all_children();
    scene.reset();
  }

  static void addPictures() {
    auto& tc = engine::TextureCache::instance();
    tc.add_image("image_file/ir_1080/table.png", solidImage(1800, 972));
    tc.add_image("image_file/ir_1080/wallpaper_2.jpg", solidImage(192, 108));
    // The sheet: every frame is a corner of one texture, as the batch node requires.
    auto sheet = tc.add_image("image_sheet/1/ir_1080.png", solidImage(256, 256));
    for (auto [name, size] : std::initializer_list<std::pair<const char*, int>>{{"white", 12},
                                                                                {"hole_corner", 96},
                                                                                {"hole_side", 80},
                                                                                {"ball_shadow", 72},
                                                                                {"ball_halo", 120},
                                                                                {"cylinder", 72},
                                                                                {"turn_arrow_left", 60},
                                                                                {"turn_arrow_right", 60}}) {
      auto f = std::make_shared<engine::SpriteFrame>();
      f->texture = sheet;
      f->rect = {0, 0, static_cast<float>(size), static_cast<float>(size)};
      f->original_size = {static_cast<float>(size), static_cast<float>(size)};
      engine::SpriteFrameCache::instance().add_frame(std::string("image_sheet/1/") + name + ".png", f);
    }
  }

  static aal::RecordingAudio& sounds() { return aal::AAL::get_recorder(); }
  static int soundCount(const std::string& file) {
    int n = 0;
    for (const auto& c : sounds().calls)
      if (c == "effect " + file) ++n;
    return n;
  }

  // Opens a table view on the stage (which starts its game).
  template <class V = ex::world_::TableTestView, class... A>
  V& open(A&&... args) {
    auto v = std::make_shared<V>(std::forward<A>(args)...);
    view = v;
    game::Stage::ins->add_child(v);
    return *v;
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) game::Main::onEnterFrame();
  }

  ex::w_part::RecordingBallModels models;
  std::shared_ptr<ex::world_::WorldView> view;
  std::shared_ptr<engine::Node> scene;
};

}  // namespace world_test
