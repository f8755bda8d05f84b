// ComputerLaunch: the panel over the table that asks for the difficulty before the first shot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "aui/BaseView.h"

namespace ex::view_c {

class ComputerLaunch : public aui::BaseView {
 public:
  static constexpr const char* EXPORT = "ex.view_c.ComputerLaunch";
  explicit ComputerLaunch(const std::string& layoutName = "");

  // Sets the computer's level for the difficulty, enables the panel and removes itself.
  void choose(int difficulty);

 private:
  std::vector<aal::NodePtr> _buttons;
};

}  // namespace ex::view_c
