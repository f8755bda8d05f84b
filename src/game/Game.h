// Game: the letterboxed design area, holding the content view (the screen stack) and the Hud.
#pragma once

#include "aal/AGL_Node.h"

namespace game {

class Hud;

class Game : public aal::AGL_Node {
 public:
  static std::shared_ptr<Game> ins;
  static std::shared_ptr<Hud> hud;
  // Scale values fixed at start: design size from the bundle HEADER, its scale S, the screen
  // scale WS, the design area on screen WW x WH, and the resolution class P.
  static double W, H, S, WS, WW, WH;
  static int P;

  Game();

  void run();
  void setContentView(aal::NodePtr view);
  void pushContentView(aal::NodePtr view, bool fade = true, bool deactivate = true);
  void popContentView(bool fade = true, bool activate = true);
  aal::AGL_Node* get_contentView() const { return _contentView.get(); }

  aal::NodePtr _contentView;
};

}  // namespace game
