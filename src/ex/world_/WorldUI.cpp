#include "ex/world_/WorldUI.h"

#include "boot/ATouchEvent.h"
#include "ex/view_/Help.h"
#include "ex/view_/Menu.h"
#include "game/AEvent.h"
#include "game/Game.h"
#include "game/Hud.h"

namespace ex::world_ {

WorldUI::WorldUI(const std::string& layoutName) : aal::AGL_Node(layoutName) {}

void WorldUI::listenButtons() {
  _myInteractiveChildren = true;
  if (auto* menu = find_field<aal::AGL_Node>("_buttonMenu")) {
    menu->_myInteractive = true;
    menu->on(game::AEvent::TOUCH_DOWN, [](aui::ATouchEvent&) {
      if (game::Game::hud) game::Game::hud->show(std::make_shared<view_::Menu>());
    });
  }
  if (auto* help = find_field<aal::AGL_Node>("_buttonHelp")) {
    help->_myInteractive = true;
    help->on(game::AEvent::TOUCH_DOWN, [](aui::ATouchEvent&) {
      if (game::Game::hud) game::Game::hud->show(view_::Help::New());
    });
  }
}

}  // namespace ex::world_
