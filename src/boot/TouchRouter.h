// Touch routing: turns the engine's raw touches into events on the game's node tree.
//
// A touch goes to the topmost interactive node under the finger (its target, or the nearest
// ancestor marked as interaction target) and then bubbles up through every ancestor that listens,
// until a receiver stops it; Stage.ins takes what nothing else takes. Down and up are routed at
// once; moves are held and routed once per frame, the last one winning.
//
// Beyond down, move and up, a pressed finger produces:
//   TOUCH_OUT / TOUCH_OVER  when a move leaves / enters the hit path of a node (the hit node's
//                           target and its ancestors), sent to the listening nodes that left /
//                           entered it, out before over, both before the move itself;
//   TOUCH_UP_OUTSIDE        after the up, to the listening nodes of the press's path that the
//                           release is no longer on, so a button released elsewhere never stays
//                           pressed and drags end either way.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aal/AGL_Point.h"
#include "boot/ATouchEvent.h"
#include "game/AEvent.h"

namespace aal {
class AGL_Node;
}
namespace engine {
class Application;
}

namespace boot {

class TouchRouter {
 public:
  static TouchRouter& ins();

  // Takes the engine's touches: began, moved and ended reach the three callbacks below. The
  // frame tick still calls onFrame itself, after the game logic.
  void install(engine::Application& app);

  // The engine's callbacks, with the location in engine pixels (y up).
  void onTouchBegan(double x, double y, int touchId);
  void onTouchEnded(double x, double y, int touchId);
  void onTouchMoved(double x, double y, int touchId);
  // Called by the frame tick after the game logic: routes the pending move, if any.
  void onFrame();

  // Routes one event of name E at an engine location, as the callbacks do (tests use it directly).
  void route(const game::AEvent::TouchKey& event, double x, double y, int touchId);

  // Hit test of a node's subtree at a window point (y down); exposed for tests and tools.
  static aal::AGL_Node* hitTest(aal::AGL_Node* node, const aal::AGL_Point& p, bool transformMode);

  // Drops the pending move and the press (a new stage, or tests).
  void reset();

 private:
  using Path = std::vector<std::weak_ptr<aal::AGL_Node>>;
  struct Receiver {
    std::shared_ptr<aal::AGL_Node> node;
    std::shared_ptr<aal::AGL_Node> target;
  };

  static aal::AGL_Point toWindow(double x, double y);
  static std::vector<Receiver> collectReceivers(std::string_view name, const aal::AGL_Point& p);
  static void deliver(const std::vector<Receiver>& receivers, std::string_view name, const aal::AGL_Point& p,
                      int touchId);
  // The target under p and its ancestors up to the root (empty when nothing is hit).
  static std::vector<std::shared_ptr<aal::AGL_Node>> hitPath(const aal::AGL_Point& p);

  struct PendingMove {
    double x, y;
    int touchId;
  };
  std::optional<PendingMove> _pending;
  bool _pressed = false;
  int _pressId = 0;
  Path _pressPath;  // the path of the press
  Path _overPath;   // the path the pressed finger is over now
};

}  // namespace boot
