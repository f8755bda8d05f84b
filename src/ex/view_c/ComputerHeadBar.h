// ComputerHeadBar: one participant in the computer match's heads-up view: the name, whether it
// is the user or the computer, and the balls of its group, lit as they are credited.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "aal/AGL_Node.h"

namespace aal {
class AGL_Text;
}
namespace ex::world_ {
class WorldPlayer;
}

namespace ex::view_c {

class ComputerHeadBar : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.view_c.ComputerHeadBar";
  explicit ComputerHeadBar(const std::string& layoutName = "");

  std::shared_ptr<world_::WorldPlayer> player;

  void init(const std::shared_ptr<world_::WorldPlayer>& p);
  // The group strip once the participant has a group.
  void update();
  void shineBall(int no);
  // The line the bar shows: name, group and the lit balls.
  std::string get_text() const;

 private:
  void refresh();
  std::shared_ptr<aal::AGL_Text> _label;
  std::vector<int> _strip;
  std::vector<bool> _lit;
};

}  // namespace ex::view_c
