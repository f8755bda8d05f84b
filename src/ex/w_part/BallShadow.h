// BallShadow: the soft shadow drawn under a ball, anchored at its centre.
#pragma once

#include "aal/AGL_Image.h"

namespace ex::w_part {

class BallShadow : public aal::AGL_Image {
 public:
  static constexpr const char* EXPORT = "ex.w_part.BallShadow";
  explicit BallShadow(const std::string& layoutName = EXPORT);
};

}  // namespace ex::w_part
