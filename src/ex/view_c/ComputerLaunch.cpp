#include "ex/view_c/ComputerLaunch.h"

#include "aal/AGL_Text.h"
#include "alib/Language.h"
#include "aui/Button.h"
#include "boot/ATouchEvent.h"
#include "ex/view_c/ComputerView.h"
#include "game/AEvent.h"

namespace ex::view_c {

ComputerLaunch::ComputerLaunch(const std::string& layoutName) : aui::BaseView(layoutName) {
  if (auto* title = find_field<aal::AGL_Text>("_title"))
    title->set_value(alib::Language::id(TITLE).value_or(""));
  for (int i = 0; i < 3; ++i) {
    auto* button = find_field<aui::Button>(CHOICES[i].first);
    if (!button) continue;
    button->set_value(alib::Language::id(CHOICES[i].second).value_or(""));
    button->on(game::AEvent::CLICK, [this, i](aui::ATouchEvent&) { choose(i); });
  }
}

void ComputerLaunch::choose(int difficulty) {
  auto self = shared_from_this();
  if (auto* view = dynamic_cast<ComputerView*>(world_::WorldView::ins)) view->startWithDifficulty(difficulty);
  close();
}

}  // namespace ex::view_c
