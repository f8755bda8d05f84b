// ComputerUI: the computer match's heads-up view: the two participants' head bars (left the
// user, right the computer), the turn pointer between them at the one to play, and the menu and
// help buttons. It also counts the user's shots and fouls of the match.
#pragma once

#include <memory>
#include <vector>

#include "ex/view_c/ComputerHeadBar.h"
#include "ex/world_/WorldUI.h"

namespace ex::w_part {
class TurnPointer;
}

namespace ex::view_c {

class ComputerUI : public world_::WorldUI {
 public:
  static constexpr const char* EXPORT = "ex.view_c.ComputerUI";
  static constexpr aal::Binding BINDINGS[] = {{"_headBarL", "ex.view_c.ComputerHeadBarL"},
                                              {"_headBarR", "ex.view_c.ComputerHeadBarR"},
                                              {"_turnPtr", "ex.w_part.TurnPointer"},
                                              {"_buttonMenu", "aui.Button"},
                                              {"_buttonHelp", "aui.Button"}};
  explicit ComputerUI(const std::string& layoutName = EXPORT);

  int _cShot = 0;
  int _cFoul = 0;
  // Left first.
  std::vector<std::shared_ptr<ComputerHeadBar>> headBars;

  void init() override;
  int getHeadIndexBy(const world_::WorldPlayer* player) const;
  ComputerHeadBar* getHeadBarBy(const world_::WorldPlayer* player) const;
  // The turn pointer at that head bar.
  void pointTo(int index);
  int get_pointer() const { return _pointer; }
  w_part::TurnPointer* turnPointer() const;

 private:
  int _pointer = 0;
};

}  // namespace ex::view_c
