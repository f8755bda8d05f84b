#include "aui/Radio.h"

#include "boot/ATouchEvent.h"
#include "game/AEvent.h"

using game::AEvent;

namespace aui {
namespace {
long long g_nextId = 0;
}

alib::EventHandler& Radio::listener() {
  static alib::EventHandler h;
  return h;
}

Radio::Radio(const std::string& layoutName) : Button(layoutName) {
  _groupId = "radio#" + std::to_string(++g_nextId);
  on(AEvent::CLICK, [this](ATouchEvent&) { setChecked(true); });
}

Radio::~Radio() {
  leaveGroup();
}

void Radio::leaveGroup() {
  if (!_joined) return;
  _joined = false;
  listener().off(
      AEvent::radioChannel(_number), [](ARaidoEvent&) {}, this, _groupId);
}

int Radio::set_number(int n) {
  leaveGroup();
  _number = n;
  on(AEvent::REMOVED_FROM_STAGE, [this] { leaveGroup(); });
  listener().on(
      AEvent::radioChannel(n), [this](ARaidoEvent& e) { onGroup(e); }, this, _groupId);
  _joined = true;
  return n;
}

void Radio::setChecked(bool checked) {
  if (getChecked() == checked) return;
  ARaidoEvent own{checked, this};
  emit(AEvent::RADIO_CHANGE, own);
  ARaidoEvent group{checked, this};
  listener().emit(AEvent::radioChannel(_number), &group);
}

void Radio::onGroup(ARaidoEvent& event) {
  setCheckedLook(event.checked && event.value == this);
}

}  // namespace aui
