// ComputerUI: the computer match's heads-up view: the two participants' head bars, left the user,
// and the pointer at the one to play. It also counts the user's shots and fouls of the match.
#pragma once

#include <memory>
#include <vector>

#include "ex/view_c/ComputerHeadBar.h"
#include "ex/world_/WorldUI.h"

namespace aal {
class AGL_Text;
}

namespace ex::view_c {

class ComputerUI : public world_::WorldUI {
 public:
  static constexpr const char* EXPORT = "ex.view_c.ComputerUI";
  explicit ComputerUI(const std::string& layoutName = "");

  int _cShot = 0;
  int _cFoul = 0;
  std::vector<std::shared_ptr<ComputerHeadBar>> headBars;

  void init() override;
  int getHeadIndexBy(const world_::WorldPlayer* player) const;
  ComputerHeadBar* getHeadBarBy(const world_::WorldPlayer* player) const;
  // The turn pointer at that head bar.
  void pointTo(int index);
  int get_pointer() const { return _pointer; }

 private:
  std::shared_ptr<aal::AGL_Text> _turnPtr;
  int _pointer = 0;
};

}  // namespace ex::view_c
