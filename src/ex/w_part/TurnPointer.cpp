#include "ex/w_part/TurnPointer.h"

#include "alib/ATween.h"
#include "game/Def.h"

namespace ex::w_part {

TurnPointer::TurnPointer(const std::string& layoutName) : aal::AGL_Node(layoutName) {
  arrows = {get_field("_arrowL"), get_field("_arrowR")};
  for (size_t i = 0; i < arrows.size(); ++i) {
    if (!arrows[i]) continue;
    _arrowX[i] = arrows[i]->get_x();
    arrows[i]->set_alpha(0);
  }
}

void TurnPointer::init(double n) {
  _timeMs = n * 100;
}

void TurnPointer::setTo(int index) {
  if (index < 0 || index > 1) return;
  const auto& a = arrows[static_cast<size_t>(index)];
  const auto& other = arrows[static_cast<size_t>(1 - index)];
  if (other) {
    alib::ATween::killTween(other.get());
    other->set_visible(false);
  }
  if (!a) return;
  alib::ATween::killTween(a.get());
  a->set_visible(true);
  a->set_alpha(0);
  const double x = _arrowX[static_cast<size_t>(index)];
  a->set_x(x);
  // The arrow slides outwards, towards its own side.
  alib::ATween::newTween(a.get(), game::Def::ms_200)
      ->to({{"alpha", 1}, {"x", index == 0 ? x - 18 : x + 18}})
      ->start();
}

}  // namespace ex::w_part
