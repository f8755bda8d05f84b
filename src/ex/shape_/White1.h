#pragma once
// White1: a solid white picture that callers stretch (flashes, panels).

#include "aal/AGL_Image.h"

namespace ex::shape_ {

class White1 : public aal::AGL_Image {
 public:
  static constexpr const char* EXPORT = "ex.shape_.White1";
  explicit White1(const std::string& layoutName = EXPORT);
};

}  // namespace ex::shape_
