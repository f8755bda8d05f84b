// ComputerHeadBar: one participant in the computer match's heads-up view: the name, the role
// picture (the user or the computer) and the balls of its group, lit as they are credited.
// Until the groups are given the strip shows seven empty slots. ComputerHeadBarL and
// ComputerHeadBarR are the same bar laid out for the left and the right side.
#pragma once

#include <memory>
#include <string>

#include "aal/AGL_Node.h"

namespace aal {
class AGL_Movie;
class AGL_Text;
}  // namespace aal
namespace ex::w_part {
class BallBar7;
}
namespace ex::world_ {
class WorldPlayer;
}

namespace ex::view_c {

// The children that every head bar's layout carries.
inline constexpr aal::Binding HEAD_BAR_CHILDREN[] = {
    {"_nickname", "aal.AGL_Text"}, {"_roleType", "aal.AGL_Movie"}, {"_ballBar", "ex.w_part.BallBar7"}};

class ComputerHeadBar : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.view_c.ComputerHeadBar";
  static constexpr int GROUP_SIZE = 7;
  // Role pictures: frame 1 the user, frame 2 the computer.
  static constexpr int ROLE_USER = 1, ROLE_COMPUTER = 2;
  explicit ComputerHeadBar(const std::string& layoutName = EXPORT);

  std::shared_ptr<world_::WorldPlayer> player;

  void init(const std::shared_ptr<world_::WorldPlayer>& p);
  // The group strip once the participant has a group: 1 to 7 for solids, else 9 to 15.
  void update();
  void shineBall(int no);

  aal::AGL_Text* nickname() const;
  aal::AGL_Movie* roleType() const;
  w_part::BallBar7* ballBar() const;
};

class ComputerHeadBarL : public ComputerHeadBar {
 public:
  static constexpr const char* EXPORT = "ex.view_c.ComputerHeadBarL";
  static constexpr const auto& BINDINGS = HEAD_BAR_CHILDREN;
  explicit ComputerHeadBarL(const std::string& layoutName = EXPORT) : ComputerHeadBar(layoutName) {}
};

class ComputerHeadBarR : public ComputerHeadBar {
 public:
  static constexpr const char* EXPORT = "ex.view_c.ComputerHeadBarR";
  static constexpr const auto& BINDINGS = HEAD_BAR_CHILDREN;
  explicit ComputerHeadBarR(const std::string& layoutName = EXPORT) : ComputerHeadBar(layoutName) {}
};

}  // namespace ex::view_c
