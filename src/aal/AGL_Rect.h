#pragma once

#include <algorithm>

namespace aal {

struct AGL_Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  static AGL_Rect make(double x, double y, double width, double height) { return {x, y, width, height}; }
  bool operator==(const AGL_Rect&) const = default;

  // The smallest rectangle that holds both.
  static AGL_Rect unite(const AGL_Rect& a, const AGL_Rect& b) {
    double left = std::min(a.x, b.x);
    double top = std::min(a.y, b.y);
    double right = std::max(a.x + a.width, b.x + b.width);
    double bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
  }
};

}  // namespace aal
