// WorldUI: the base of the table modes' heads-up views. Its menu and help buttons (when the mode
// has them) open the in-game menu and the help screen over the overlay on touch down.
#pragma once

#include <string>

#include "aal/AGL_Node.h"

namespace ex::world_ {

class WorldUI : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.world_.WorldUI";
  explicit WorldUI(const std::string& layoutName = "");

  // The modes set up their parts here.
  virtual void init() {}
  // Hooks _buttonMenu and _buttonHelp, whichever the view has.
  void listenButtons();
};

}  // namespace ex::world_
