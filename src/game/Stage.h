// Stage: the window-sized root. It mirrors the active screen's background over the whole window
// and extends dialog covers over the letterbox bars.
#pragma once

#include <array>

#include "aal/AGL_Node.h"

namespace aal {
class AGL_Image;
}

namespace game {

class Stage : public aal::AGL_Node {
 public:
  static std::shared_ptr<Stage> ins;
  static double W, H;  // window size in pixels

  Stage();

  void onSetStageBackground(aal::AGL_Node* src);
  void onSetStageCover(aal::AGL_Node* cover);
  void hideLastCover();
  void showLastCover();
  // The four rectangles of a stage cover, in window pixels: above, left of, right of and below
  // the game area.
  static std::array<aal::AGL_Rect, 4> coverRects();

  std::weak_ptr<aal::AGL_Node> _backgroundSrc;
  std::shared_ptr<aal::AGL_Image> _backgroundDst;
};

}  // namespace game
