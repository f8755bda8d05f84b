// BallFace72: the flat face of a ball for score strips; frame k (from 1) shows ball k.
#pragma once

#include "aal/AGL_Movie.h"

namespace ex::w_part {

class BallFace72 : public aal::AGL_Movie {
 public:
  static constexpr const char* EXPORT = "ex.w_part.BallFace72";
  explicit BallFace72(const std::string& layoutName = EXPORT);
};

}  // namespace ex::w_part
