// WorldUI: the base of the table modes' heads-up views. Its _buttonMenu opens the in-game menu
// and its _buttonHelp the help screen, each over the overlay on touch down, for the modes whose
// layout has them.
#pragma once

#include <string>

#include "aal/AGL_Node.h"

namespace ex::world_ {

class WorldUI : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.world_.WorldUI";
  explicit WorldUI(const std::string& layoutName = EXPORT);

  // The modes set up their parts here.
  virtual void init() {}
  // What the two buttons do.
  static void showMenu();
  static void showHelp();
};

}  // namespace ex::world_
