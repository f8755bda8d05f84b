#pragma once
// Radio: a button that joins a numbered group. Groups are global: every radio of number n,
// anywhere, shares the channel "RADIO_CHANGE" + n on one class-wide emitter. Checking a radio
// unchecks the others of its group; unchecking the checked one unchecks the whole group. A radio
// that never joined a group reports its change but keeps its look.

#include "alib/EventHandler.h"
#include "aui/Button.h"

namespace aui {

class Radio;

// The record of a radio change.
struct ARaidoEvent {
  bool checked = false;
  Radio* value = nullptr;
};

class Radio : public Button {
 public:
  static constexpr const char* EXPORT = "aui.Radio";

  explicit Radio(const std::string& layoutName = "");
  ~Radio() override;

  // The emitter that carries every group's channel.
  static alib::EventHandler& listener();

  int set_number(int n);
  int get_number() const { return _number; }
  void setChecked(bool checked) override;

  int _number = 0;

 private:
  void onGroup(ARaidoEvent& event);
  void leaveGroup();
  // Each radio registers under its own id, so a radio that leaves takes only its own
  // registration off the channel and the rest of its group keeps working.
  std::string _groupId;
  bool _joined = false;
};

}  // namespace aui
