// A small stage for the computer match's screens: the layout sources of the match and the parts
// it uses, built for the 1080 class (scale 1), a design area of 2160 x 1080 with the content view
// and the overlay, a text table with the match's texts, a fresh profile and recorded sound.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "LayoutBundle.h"
#include "aal/AAL.h"
#include "aal/AHB.h"
#include "aal/ALB.h"
#include "alib/ATween.h"
#include "aui/Toast.h"
#include "boot/Exports.h"
#include "boot/TouchRouter.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ex/view_c/ComputerExports.h"
#include "game/Def.h"
#include "game/G.h"
#include "game/Game.h"
#include "game/Hud.h"
#include "game/Stage.h"

namespace computer_test {

// The texts the screens show, as the English table has them.
inline const std::map<int, std::string> TEXTS = {{2001, "You"},
                                                 {2002, "Computer"},
                                                 {2003, "You Win!"},
                                                 {2004, "You Lose"},
                                                 {2005, "Best"},
                                                 {2006, "This Game"},
                                                 {2027, "Win Rate"},
                                                 {2030, "Games"},
                                                 {2034, "Fouls"},
                                                 {2100, "Shots"},
                                                 {2107, "Choose Your Opponent"},
                                                 {2108, "Easy"},
                                                 {2109, "Medium"},
                                                 {2110, "Hard"},
                                                 {2202, "Share"},
                                                 {2205, "Leave"},
                                                 {2206, "Play Again"},
                                                 {2209, "Rate"}};

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    alib::ATween::purgeAll();
    aal::AHB::install(nullptr);
    game::Game::W = 2160;
    game::Game::H = 1080;
    game::Game::S = 1;
    game::Game::WS = 1;
    game::Game::P = 1080;
    game::Stage::W = 2160;
    game::Stage::H = 1080;
    addFrames();
    nlohmann::json entries = nlohmann::json::object();
    for (const char* f : {"computer.json", "world_parts.json", "buttons.json", "menu.json", "help.json",
                          "share.json", "rateit.json", "shapes.json"}) {
      auto r = layout::merge_source(readSource(f), f, entries);
      ASSERT_TRUE(r.ok()) << r.error;
    }
    aal::ALB::load(layout::build_bundle(entries, {1080, 2160, 1080, 1}));
    boot::fillExports();
    ex::view_c::fillComputerExports();
    game::G::csv.clear();
    std::string strings = "id:int,en:string\n";
    for (const auto& [id, text] : TEXTS) strings += std::to_string(id) + ",\"" + text + "\"\n";
    game::G::init({{"language_support", "field:string,name:string,iso_639_3166:strings\nen,English,\"en\"\n"},
                   {"language_strings", strings},
                   {"role", "id:int,flags:int\n0,3\n"},
                   {"role_player", "id:int\n0\n"}});
    for (const auto& [id, path] : game::Def::SND::FILES) aal::AAL::ins->addSound(id, path);
    aal::AAL::install(nullptr);

    game::Stage::ins = std::make_shared<game::Stage>();
    game::Game::ins = std::make_shared<game::Game>();
    game::Stage::ins->set_name("Stage");
    game::Game::ins->set_name("Game");
    game::Stage::ins->add_child(game::Game::ins);
    game::Game::ins->_contentView = std::make_shared<aal::AGL_Node>();
    game::Game::ins->_contentView->_myInteractiveChildren = true;
    game::Game::ins->add_child(game::Game::ins->_contentView);
    game::Game::hud = std::make_shared<game::Hud>();
    game::Game::ins->add_child(game::Game::hud);
    game::Stage::ins->get_view()->enter_as_root();
    aal::AAL::get_recorder().calls.clear();
  }

  void TearDown() override {
    alib::ATween::purgeAll();
    aui::Toast::reset();
    boot::TouchRouter::ins().reset();
    game::Stage::ins->get_view()->exit_as_root();
    game::Game::hud.reset();
    game::Game::ins.reset();
    game::Stage::ins.reset();
    game::G::player.reset();
  }

  static nlohmann::json readSource(const std::string& name) {
    std::ifstream in(std::string(FELT_LAYOUT_SRC) + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, true, true);
  }

  // The sheet frames whose sizes the screens measure.
  static void addFrames() {
    auto& tc = engine::TextureCache::instance();
    engine::Image img;
    img.width = img.height = 16;
    img.rgba.assign(16 * 16 * 4, 255);
    auto sheet = tc.add_image("image_sheet/1/ir_1080.png", img);
    auto add = [&](const std::string& name, float w, float h) {
      auto f = std::make_shared<engine::SpriteFrame>();
      f->texture = sheet;
      f->rect = {0, 0, w, h};
      f->original_size = {w, h};
      engine::SpriteFrameCache::instance().add_frame("image_sheet/1/" + name + ".png", f);
    };
    add("white", 12, 12);
    add("ball_slot", 72, 72);
    for (int i = 0; i <= 15; ++i) add("ball_face_" + std::to_string(i), 72, 72);
    add("head_bar_left", 600, 120);
    add("head_bar_right", 600, 120);
    add("avatar_user", 96, 96);
    add("avatar_computer", 96, 96);
    add("turn_arrow_left", 60, 72);
    add("turn_arrow_right", 60, 72);
    for (const char* st : {"up", "over", "down", "checked_up", "checked_over", "checked_down"})
      add(std::string("btn_round_") + st, 120, 120);
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) alib::ATween::updateAll(20);
  }
  static int musicCalls(const std::string& call) {
    int n = 0;
    for (const std::string& c : aal::AAL::get_recorder().calls) n += c == call;
    return n;
  }
};

}  // namespace computer_test
