#include "ex/w_part/BallHalo.h"

namespace ex::w_part {

BallHalo::BallHalo(const std::string& layoutName) : aal::AGL_Image(layoutName) {
  set_anchor(0.5, 0.5);
}

}  // namespace ex::w_part
