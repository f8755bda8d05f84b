#include "aui/Button.h"

#include "aal/AAL.h"
#include "aal/AGL_Text.h"
#include "boot/ATouchEvent.h"
#include "game/AEvent.h"
#include "game/Afx.h"
#include "game/Def.h"

using game::AEvent;

namespace aui {

Button::Button(const std::string& layoutName) : AGL_Animation(layoutName) {
  if (aal::AGL_Text* label = get_label()) {
    padding.left = padding.right = game::Afx::INT(label->get_x());
    padding.top = padding.bottom = game::Afx::INT(label->get_y());
  }
  _myInteractiveTarget = true;
  set_enabled(true);
  for (const AEvent::TouchKey& key : {AEvent::TOUCH_DOWN, AEvent::TOUCH_UP, AEvent::TOUCH_UP_OUTSIDE,
                                      AEvent::TOUCH_OVER, AEvent::TOUCH_OUT})
    on(key, [this](ATouchEvent& e) { onTouch(e); });
  updateView();
}

aal::AGL_Text* Button::get_label() const {
  return find_field<aal::AGL_Text>("_label");
}

bool Button::set_enabled(bool enabled) {
  _myInteractive = enabled;
  for (const aal::NodePtr& c : _myChildren) c->_myInteractive = enabled;
  set_alpha(enabled ? 1 : 0.25);
  if (!enabled) setState(UP);
  return enabled;
}

std::optional<std::string> Button::get_value() const {
  if (aal::AGL_Text* label = get_label()) return label->get_value();
  return std::nullopt;
}

std::optional<std::string> Button::set_value(const std::string& text) {
  aal::AGL_Text* label = get_label();
  if (!label) return std::nullopt;
  label->set_value(text);
  emit(AEvent::VALUE_CHANGE);
  updateView();
  return text;
}

void Button::setCheckedLook(bool checked) {
  _prefix = checked ? "checked_" : "";
  updateView();
}

void Button::setChecked(bool checked) {
  setCheckedLook(checked);
}

void Button::setState(const std::string& state) {
  _state = state;
  updateView();
}

void Button::updateView() {
  if (!_myDOM) return;
  stopAt(_prefix + _state);
  // Parts of a new frame follow the button's interaction switch.
  for (const aal::NodePtr& c : _myChildren) c->_myInteractive = _myInteractive;
}

double Button::getFitWidth() const {
  aal::AGL_Text* label = get_label();
  return padding.left + (label ? label->get_width() : 0) + padding.right;
}

void Button::onTouch(ATouchEvent& event) {
  if (!_myInteractive) return;
  if (event.type == AEvent::TOUCH_DOWN.name) {
    aal::AAL::ins->playSound(game::Def::SND::comm_click);
    setState(DOWN);
  } else if (event.type == AEvent::TOUCH_OVER.name) {
    setState(OVER);
  } else {
    setState(UP);
  }
}

}  // namespace aui
