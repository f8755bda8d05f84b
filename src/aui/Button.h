#pragma once
// Button: a push button whose looks are the frames of its timeline, labelled "up", "over",
// "down" and the same three with "checked_" in front. The frame shown is always the prefix
// ("" or "checked_") followed by the touch state. A press (CLICK is the touch-down) plays the
// click sound; the button never stops propagation, so listeners above still hear the touch.

#include <optional>
#include <string>

#include "aal/AGL_Animation.h"
#include "aal/ALB.h"
#include "aui/Edge.h"

namespace aal {
class AGL_Text;
}

namespace aui {

struct ATouchEvent;

class Button : public aal::AGL_Animation {
 public:
  static constexpr const char* EXPORT = "aui.Button";
  static constexpr const char* UP = "up";
  static constexpr const char* OVER = "over";
  static constexpr const char* DOWN = "down";
  static constexpr aal::Binding BINDINGS[] = {{"_label", "aal.AGL_Text", false}};

  explicit Button(const std::string& layoutName = "");

  bool set_enabled(bool enabled);
  bool get_enabled() const { return _myInteractive; }
  // The caption, or none for a button without a label.
  std::optional<std::string> get_value() const;
  // Sets the caption and emits VALUE_CHANGE (also for the same text); none without a label.
  std::optional<std::string> set_value(const std::string& text);
  bool getChecked() const { return _prefix == "checked_"; }
  virtual void setChecked(bool checked);
  void setState(const std::string& state);
  void updateView();
  double getFitWidth() const;
  const std::string& get_state() const { return _state; }

  // The caption node, or null.
  aal::AGL_Text* get_label() const;

  std::string _state = UP;
  std::string _prefix;
  Edge padding;

 protected:
  // The plain look change, without any group protocol.
  void setCheckedLook(bool checked);

 private:
  void onTouch(ATouchEvent& event);
};

}  // namespace aui
