#include "ex/w_part/BallShadow.h"

namespace ex::w_part {

BallShadow::BallShadow(const std::string& layoutName) : aal::AGL_Image(layoutName) {
  set_anchor(0.5, 0.5);
}

}  // namespace ex::w_part
