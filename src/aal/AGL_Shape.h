// AGL_Shape: vector drawings (model coordinates, y down); never hit by touches outside
// transform-mode subtrees, as it has no size.
#pragma once

#include "aal/AGL_Node.h"

namespace aal {

class AGL_Shape : public AGL_Node {
 public:
  static constexpr const char* EXPORT = "aal.AGL_Shape";

  explicit AGL_Shape(const std::string& layoutName = "");

  AGL_Shape& draw_solid_rect(double x, double y, double w, double h, unsigned color, double alpha);
  AGL_Shape& draw_segment(double x1, double y1, double x2, double y2, double radius, unsigned color,
                          double alpha);
  AGL_Shape& draw_bezier(double x1, double y1, double cx, double cy, double x2, double y2, double width,
                         unsigned color, double alpha);
  AGL_Shape& draw_hollow_circle(double x, double y, double r, double width, unsigned color, double alpha);
  AGL_Shape& draw_solid_circle(double x, double y, double r, unsigned color, double alpha);
  AGL_Shape& clear();
  AGL_Rect get_localBox() const override { return {_myX, _myY, 0, 0}; }
};

}  // namespace aal
