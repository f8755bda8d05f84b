#include "ex/shape_/White1.h"

#include "ex/shape_/Black1.h"

namespace ex::shape_ {

White1::White1(const std::string& layoutName) : AGL_Image(layoutName) {
  ensureSolid(*this, {255, 255, 255, 255}, EXPORT);
}

}  // namespace ex::shape_
