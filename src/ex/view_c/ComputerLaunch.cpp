#include "ex/view_c/ComputerLaunch.h"

#include "aal/AGL_Text.h"
#include "aal/ALB.h"
#include "alib/Language.h"
#include "aui/Button.h"
#include "boot/ATouchEvent.h"
#include "ex/view_c/ComputerView.h"
#include "game/AEvent.h"
#include "game/Game.h"

namespace ex::view_c {

ComputerLaunch::ComputerLaunch(const std::string& layoutName) : aui::BaseView(layoutName) {
  const double S = game::Game::S;
  auto title = std::make_shared<aal::AGL_Text>();
  title->set_bounds(1800 * S, 120 * S);
  title->set_alignment("center");
  title->set_style({{"color", "#FFFFFF"}, {"size", 64 * S}});
  title->set_value(alib::Language::id(2107).value_or(""));
  title->set_position2(0, 220 * S);
  add_child(title);
  bind_field("_title", title);
  static constexpr std::pair<const char*, int> BUTTONS[] = {
      {"_easy", 2108}, {"_medium", 2109}, {"_hard", 2110}};
  _myInteractiveChildren = true;
  for (int i = 0; i < 3; ++i) {
    aal::NodePtr b = aal::ALB::BundleCreateNodeBy("__btnWide");
    if (!b) continue;
    if (auto* button = dynamic_cast<aui::Button*>(b.get()))
      button->set_value(alib::Language::id(BUTTONS[i].second).value_or(""));
    b->set_position2((180 + 500 * i) * S, 420 * S);
    b->_myInteractive = true;
    b->on(game::AEvent::TOUCH_DOWN, [this, i](aui::ATouchEvent&) { choose(i); });
    add_child(b);
    b->set_name(BUTTONS[i].first);
    bind_field(BUTTONS[i].first, b);
    _buttons.push_back(b);
  }
}

void ComputerLaunch::choose(int difficulty) {
  auto self = shared_from_this();
  if (auto* view = dynamic_cast<ComputerView*>(world_::WorldView::ins)) view->startWithDifficulty(difficulty);
  close();
}

}  // namespace ex::view_c
