#include "ex/shape_/Black1.h"

#include "alib/Console.h"
#include "engine/Sprite.h"

namespace ex::shape_ {

void ensureSolid(aal::AGL_Image& image, engine::Color4B tint, const char* name) {
  auto* sprite = dynamic_cast<engine::Sprite*>(image.get_view());
  if (!sprite) return;
  if (image._myW == 0 || image._myH == 0) {
    static bool said = false;
    if (!said)
      alib::console(std::string(name) +
                    ": its picture is missing from the sheet; the solid square stands in");
    said = true;
    image._mySrc.clear();
    image.set_src(SOLID_FRAME);
  }
  sprite->set_color(tint);
}

Black1::Black1(const std::string& layoutName) : AGL_Image(layoutName) {
  ensureSolid(*this, {0, 0, 0, 255}, EXPORT);
}

}  // namespace ex::shape_
