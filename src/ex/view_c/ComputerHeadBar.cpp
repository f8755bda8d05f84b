#include "ex/view_c/ComputerHeadBar.h"

#include "aal/AGL_Text.h"
#include "alib/Language.h"
#include "ex/world_/WorldPlayer.h"
#include "game/Game.h"

namespace ex::view_c {

ComputerHeadBar::ComputerHeadBar(const std::string& layoutName) : aal::AGL_Node(layoutName) {
  _label = std::make_shared<aal::AGL_Text>();
  _label->set_bounds(900 * game::Game::S, 70 * game::Game::S);
  _label->set_style({{"color", "#FFFFFF"}, {"size", 40 * game::Game::S}});
  add_child(_label);
}

void ComputerHeadBar::init(const std::shared_ptr<world_::WorldPlayer>& p) {
  player = p;
  _strip.clear();
  _lit.clear();
  refresh();
}

void ComputerHeadBar::update() {
  if (!player) return;
  _strip.clear();
  const int first = player->shotKind == 0 ? 1 : 9;
  for (int i = 0; i < 7; ++i) _strip.push_back(first + i);
  _lit.assign(_strip.size(), false);
  refresh();
}

void ComputerHeadBar::shineBall(int no) {
  if (no == 0 || no == 8) return;
  const int at = no % 8 - 1;
  if (at < 0 || at >= static_cast<int>(_lit.size())) return;
  _lit[static_cast<size_t>(at)] = true;
  refresh();
}

std::string ComputerHeadBar::get_text() const {
  if (!player) return {};
  std::string name = player->get_isMe() ? alib::Language::id(2001).value_or("") : player->get_uname();
  std::string out = (player->get_isMe() ? "● " : "◆ ") + name;
  if (!_strip.empty()) {
    out += "  ";
    for (size_t i = 0; i < _strip.size(); ++i) {
      out += _lit[i] ? "(" + std::to_string(_strip[i]) + ")" : std::to_string(_strip[i]);
      out += ' ';
    }
  }
  return out;
}

void ComputerHeadBar::refresh() {
  _label->set_value(get_text());
}

}  // namespace ex::view_c
