#pragma once
// Black1: a solid black picture that callers stretch by setting width and height (the dimming
// cover of dialogs, the backing of toasts).

#include "aal/AGL_Image.h"
#include "engine/Types.h"

namespace ex::shape_ {

class Black1 : public aal::AGL_Image {
 public:
  static constexpr const char* EXPORT = "ex.shape_.Black1";
  explicit Black1(const std::string& layoutName = EXPORT);
};

// The sheet's solid white square, used when an entry names a picture the sheet lacks.
inline constexpr const char* SOLID_FRAME = "image_sheet/1/white.png";

// A solid picture must show something: without its own picture it takes the solid square,
// tinted to its colour.
void ensureSolid(aal::AGL_Image& image, engine::Color4B tint, const char* name);

}  // namespace ex::shape_
