// BaseView: base of every screen and dialog built from the layout bundle. Constructed with its
// own export name, it builds its children from that entry and turns stage events into hooks.
#pragma once

#include "aal/AGL_Node.h"

namespace aui {

class BaseView : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "aui.BaseView";

  // Screens pass their own export name (Home passes "ex.view_.Home").
  explicit BaseView(const std::string& layoutName = "");

  // Hooks; derived screens call the base first.
  virtual void onAddedToStage();
  virtual void onRemovedFromStage();
  virtual void onActiveView(BaseView* view);
  virtual void onDeacitveView(BaseView* view);
  // Removes the view from its parent.
  void close();

 private:
  void listenAdded();
  void listenRemoved();
};

}  // namespace aui
