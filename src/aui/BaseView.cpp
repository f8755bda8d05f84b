#include "aui/BaseView.h"

#include "game/AEvent.h"

using game::AEvent;

namespace aui {

BaseView::BaseView(const std::string& layoutName) : AGL_Node(layoutName) {
  _myInteractive = true;
  _myInteractiveChildren = true;
  // Listeners on the view itself die with its emitter, so they may hold the plain `this`; the
  // hooks are virtual and reach the screen's own versions.
  listenAdded();
  on(AEvent::ACTIVE_VIEW, [this](BaseView* v) { onActiveView(v); });
  on(AEvent::DEACTIVE_VIEW, [this](BaseView* v) { onDeacitveView(v); });
}

void BaseView::listenAdded() {
  on(AEvent::ADDED_TO_STAGE, [this] { onAddedToStage(); });
}

void BaseView::listenRemoved() {
  on(AEvent::REMOVED_FROM_STAGE, [this] { onRemovedFromStage(); });
}

void BaseView::onAddedToStage() {
  off(AEvent::ADDED_TO_STAGE);
  listenRemoved();
}

void BaseView::onRemovedFromStage() {
  off(AEvent::REMOVED_FROM_STAGE);
  listenAdded();
}

void BaseView::onActiveView(BaseView*) {}

void BaseView::onDeacitveView(BaseView*) {}

void BaseView::close() {
  remove_from_parent();
}

}  // namespace aui
