#include "ex/view_c/ComputerUI.h"

#include "aal/AGL_Text.h"
#include "ex/world_/WorldView.h"
#include "game/Game.h"

namespace ex::view_c {

ComputerUI::ComputerUI(const std::string& layoutName) : world_::WorldUI(layoutName) {
  const double S = game::Game::S;
  for (int i = 0; i < 2; ++i) {
    auto bar = std::make_shared<ComputerHeadBar>();
    bar->set_position2(i == 0 ? 120 * S : (game::Game::W / S / 2 + 120) * S, 20 * S);
    add_child(bar);
    headBars.push_back(bar);
  }
  _turnPtr = std::make_shared<aal::AGL_Text>();
  _turnPtr->set_bounds(80 * S, 70 * S);
  _turnPtr->set_style({{"color", "#FFD040"}, {"size", 48 * S}});
  _turnPtr->set_value("▶");
  add_child(_turnPtr);
}

void ComputerUI::init() {
  world_::WorldUI::init();
  pointTo(0);
  auto* view = world_::WorldView::ins;
  if (!view) return;
  const auto& players = view->model->players;
  for (size_t i = 0; i < headBars.size() && i < players.size(); ++i) headBars[i]->init(players[i]);
}

int ComputerUI::getHeadIndexBy(const world_::WorldPlayer* player) const {
  for (size_t i = 0; i < headBars.size(); ++i)
    if (headBars[i]->player.get() == player) return static_cast<int>(i);
  return -1;
}

ComputerHeadBar* ComputerUI::getHeadBarBy(const world_::WorldPlayer* player) const {
  const int i = getHeadIndexBy(player);
  return i < 0 ? nullptr : headBars[static_cast<size_t>(i)].get();
}

void ComputerUI::pointTo(int index) {
  if (index < 0 || index >= static_cast<int>(headBars.size())) return;
  _pointer = index;
  const auto& bar = headBars[static_cast<size_t>(index)];
  _turnPtr->set_position2(bar->get_x() - 70 * game::Game::S, bar->get_y());
}

}  // namespace ex::view_c
