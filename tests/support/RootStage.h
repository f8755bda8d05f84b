// The game's root nodes as the running scene: a design area of 2160 x 1080 at scale 1 in a
// window of the same size, the stage with the game, its content view and the overlay, entered as
// root so stage events fire.
#pragma once

#include <memory>

#include "aal/AGL_Node.h"
#include "alib/ATween.h"
#include "aui/Toast.h"
#include "boot/TouchRouter.h"
#include "game/Game.h"
#include "game/Hud.h"
#include "game/Stage.h"

namespace felt_test {

inline void setWindowOfDesign() {
  game::Game::W = 2160;
  game::Game::H = 1080;
  game::Game::S = 1;
  game::Game::WS = 1;
  game::Stage::W = 2160;
  game::Stage::H = 1080;
}

inline void enterRootStage() {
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
}

// Stops what runs (tweens, toasts, touches) and drops the root nodes.
inline void leaveRootStage() {
  alib::ATween::purgeAll();
  aui::Toast::reset();
  boot::TouchRouter::ins().reset();
  game::Stage::ins->get_view()->exit_as_root();
  game::Game::hud.reset();
  game::Game::ins.reset();
  game::Stage::ins.reset();
}

}  // namespace felt_test
