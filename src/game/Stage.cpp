#include "game/Stage.h"

#include "aal/AGL_Image.h"
#include "aal/AGL_Shape.h"
#include "alib/ATween.h"
#include "game/AEvent.h"
#include "game/Afx.h"
#include "game/Def.h"
#include "game/G.h"
#include "game/Game.h"
#include "game/Hud.h"

namespace game {

std::shared_ptr<Stage> Stage::ins;
double Stage::W = 0, Stage::H = 0;

static const char* const COVER0 = "__COVER0__";

Stage::Stage() {
  _myInteractive = true;
  _myInteractiveChildren = true;
  on(AEvent::SET_STAGE_BACKGROUND, [this](aal::AGL_Node* src) { onSetStageBackground(src); });
  on(AEvent::SET_STAGE_COVER, [this](aal::AGL_Node* cover) { onSetStageCover(cover); });
}

void Stage::hideLastCover() {
  setLastCoverVisible(*this, COVER0, false);
}

void Stage::showLastCover() {
  setLastCoverVisible(*this, COVER0, true);
}

void Stage::onSetStageBackground(aal::AGL_Node* src) {
  if (_backgroundDst) {
    remove_child(_backgroundDst.get());
    _backgroundDst.reset();
  }
  if (auto old = _backgroundSrc.lock(); old && old->get_stage()) old->set_visible(true);
  _backgroundSrc.reset();
  if (!src) return;
  _backgroundSrc = src->weak_from_this();
  src->set_visible(false);
  _backgroundDst = src->clone();
  _backgroundDst->set_visible(true);
  _backgroundDst->_myInteractive = false;
  _backgroundDst->_myInteractiveChildren = false;
  double w = _backgroundDst->get_width(), h = _backgroundDst->get_height();
  if (w != 0 && h != 0) _backgroundDst->set_scale(W / w, H / h);
  add_child_at(_backgroundDst, 0);
}

std::array<aal::AGL_Rect, 4> Stage::coverRects() {
  double gx = Afx::INT(Game::ins ? Game::ins->get_x() : 0);
  double gy = Afx::INT(Game::ins ? Game::ins->get_y() : 0);
  double gw = Afx::INT(Game::W * Game::WS);
  double gh = Afx::INT(Game::H * Game::WS);
  // The bars are equal, so the right one is as wide as the left one.
  return {aal::AGL_Rect{0, 0, W, gy}, aal::AGL_Rect{0, gy, gx, H - gy},
          aal::AGL_Rect{gx + gw, gy, gx, H - gy}, aal::AGL_Rect{0, gy + gh, W, H}};
}

void Stage::onSetStageCover(aal::AGL_Node* cover) {
  hideLastCover();
  double alpha = cover ? cover->get_alpha() : 1;
  auto shape = std::make_shared<aal::AGL_Shape>();
  shape->set_name(COVER0);
  shape->set_camera_bit(G::CAMERA_4D);
  shape->_myInteractive = true;
  for (const aal::AGL_Rect& r : coverRects()) shape->draw_solid_rect(r.x, r.y, r.width, r.height, 0, alpha);
  add_child(shape);

  std::weak_ptr<aal::AGL_Node> weakShape = shape;
  std::weak_ptr<aal::AGL_Node> weakStage = weak_from_this();
  if (cover)
    cover->once(
        AEvent::REMOVED_FROM_STAGE,
        [weakShape] {
          alib::ATween::newTimer(Def::ms_1, [weakShape] {
            if (auto s = weakShape.lock(); s && s->get_parent()) s->remove_from_parent();
          })->retain();
        },
        this);
  shape->once(
      AEvent::REMOVED_FROM_STAGE,
      [weakStage] {
        if (auto s = std::static_pointer_cast<Stage>(weakStage.lock())) s->showLastCover();
      },
      this);
}

}  // namespace game
