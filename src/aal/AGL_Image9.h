// AGL_Image9: a nine-slice image. Its engine scale stays at +-1; sizes stretch the centre.
#pragma once

#include "aal/AGL_Node.h"

namespace aal {

class AGL_Image9 : public AGL_Node {
 public:
  static constexpr const char* EXPORT = "aal.AGL_Image9";

  explicit AGL_Image9(const std::string& layoutName = "");

  // source: file$n(a,b,c,d); the centre is (a, b, w - 2c, h - 2d) of the w x h image. The same
  // source again reloads it.
  void set_src(const std::string& source);
  const std::string& get_src() const { return _mySrc; }
  double set_width(double v) override;
  double set_height(double v) override;
  double set_scaleX(double s) override;
  double set_scaleY(double s) override;
  void set_scale(double sx, double sy) override;
  AGL_Rect get_localBox() const override { return get_localSelfBox(); }
  // The centre rectangle of the last source, in image pixels from the top-left corner.
  AGL_Rect get_centre() const { return _myCentre; }

  std::string _mySrc;

 private:
  void applyContentSize();
  AGL_Rect _myCentre;
  double _mirrorX = 1, _mirrorY = 1;
};

}  // namespace aal
