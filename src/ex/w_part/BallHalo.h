// BallHalo: the ring that pulses around a ball the player may play.
#pragma once

#include "aal/AGL_Image.h"

namespace ex::w_part {

class BallHalo : public aal::AGL_Image {
 public:
  static constexpr const char* EXPORT = "ex.w_part.BallHalo";
  explicit BallHalo(const std::string& layoutName = EXPORT);
};

}  // namespace ex::w_part
