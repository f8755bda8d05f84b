#pragma once
// Edge: a padding record; the owner fills all four sides.

namespace aui {

struct Edge {
  static constexpr const char* EXPORT = "aui.Edge";
  double top = 0;
  double right = 0;
  double bottom = 0;
  double left = 0;
};

}  // namespace aui
