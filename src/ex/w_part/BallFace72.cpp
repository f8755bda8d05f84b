#include "ex/w_part/BallFace72.h"

namespace ex::w_part {

BallFace72::BallFace72(const std::string& layoutName) : aal::AGL_Movie(layoutName) {}

}  // namespace ex::w_part
