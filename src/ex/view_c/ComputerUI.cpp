#include "ex/view_c/ComputerUI.h"

#include "ex/w_part/TurnPointer.h"
#include "ex/world_/WorldView.h"

namespace ex::view_c {

ComputerUI::ComputerUI(const std::string& layoutName) : world_::WorldUI(layoutName) {
  for (const char* name : {"_headBarL", "_headBarR"})
    if (auto bar = std::dynamic_pointer_cast<ComputerHeadBar>(get_field(name))) headBars.push_back(bar);
}

w_part::TurnPointer* ComputerUI::turnPointer() const {
  return find_field<w_part::TurnPointer>("_turnPtr");
}

void ComputerUI::init() {
  world_::WorldUI::init();
  if (auto* ptr = turnPointer()) ptr->init(0);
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
  if (auto* ptr = turnPointer()) ptr->setTo(index);
}

}  // namespace ex::view_c
