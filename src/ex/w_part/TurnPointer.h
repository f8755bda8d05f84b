// TurnPointer: the arrow that points at the head bar of the player to move.
#pragma once

#include <array>

#include "aal/AGL_Node.h"

namespace ex::w_part {

class TurnPointer : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.w_part.TurnPointer";
  static constexpr aal::Binding BINDINGS[] = {{"_arrowL", "aal.AGL_Node"}, {"_arrowR", "aal.AGL_Node"}};
  explicit TurnPointer(const std::string& layoutName = EXPORT);

  std::array<aal::NodePtr, 2> arrows;
  std::array<double, 2> _arrowX{0, 0};
  double _timeMs = 0;

  void init(double n);
  // 0 points left, 1 right.
  void setTo(int index);
};

}  // namespace ex::w_part
