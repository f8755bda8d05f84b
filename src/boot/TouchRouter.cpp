#include "boot/TouchRouter.h"

#include <algorithm>

#include "aal/AGL_Node.h"
#include "engine/Application.h"
#include "game/AEvent.h"
#include "game/Game.h"
#include "game/Stage.h"

using aal::AGL_Node;
using aal::AGL_Point;
using aui::ATouchEvent;
using game::AEvent;
using game::Game;
using game::Stage;

namespace boot {

TouchRouter& TouchRouter::ins() {
  static TouchRouter router;
  return router;
}

void TouchRouter::install(engine::Application& app) {
  app.set_touch_handler([this](engine::TouchPhase phase, const engine::Touch& t) {
    switch (phase) {
      case engine::TouchPhase::began:
        onTouchBegan(t.location.x, t.location.y, t.id);
        break;
      case engine::TouchPhase::moved:
        onTouchMoved(t.location.x, t.location.y, t.id);
        break;
      case engine::TouchPhase::ended:
        onTouchEnded(t.location.x, t.location.y, t.id);
        break;
    }
  });
}

void TouchRouter::reset() {
  _pending.reset();
  _pressed = false;
  _pressPath.clear();
  _overPath.clear();
}

AGL_Point TouchRouter::toWindow(double x, double y) {
  return {x, Stage::H - y};
}

void TouchRouter::onTouchBegan(double x, double y, int touchId) {
  if (!Stage::ins) return;
  AGL_Point p = toWindow(x, y);
  std::vector<std::shared_ptr<AGL_Node>> path = hitPath(p);
  _pressed = true;
  _pressId = touchId;
  _pressPath.assign(path.begin(), path.end());
  _overPath = _pressPath;
  route(AEvent::TOUCH_DOWN, x, y, touchId);
}

void TouchRouter::onTouchEnded(double x, double y, int touchId) {
  if (!Stage::ins) return;
  AGL_Point p = toWindow(x, y);
  // Both lists are built before anything is delivered: listeners of the up may change the tree.
  auto upReceivers = collectReceivers(AEvent::TOUCH_UP.name, p);
  std::vector<Receiver> outside;
  if (_pressed && _pressId == touchId && !_pressPath.empty()) {
    auto releasePath = hitPath(p);
    std::shared_ptr<AGL_Node> pressTarget = _pressPath.front().lock();
    for (const auto& weak : _pressPath) {
      auto node = weak.lock();
      if (!node || !node->hasListeners(AEvent::TOUCH_UP_OUTSIDE.name)) continue;
      if (std::find(releasePath.begin(), releasePath.end(), node) != releasePath.end()) continue;
      outside.push_back({node, pressTarget ? pressTarget : node});
    }
  }
  _pressed = false;
  _pressPath.clear();
  _overPath.clear();
  deliver(upReceivers, AEvent::TOUCH_UP.name, p, touchId);
  deliver(outside, AEvent::TOUCH_UP_OUTSIDE.name, p, touchId);
}

void TouchRouter::onTouchMoved(double x, double y, int touchId) {
  _pending = PendingMove{x, y, touchId};
}

void TouchRouter::onFrame() {
  if (!_pending) return;
  PendingMove m = *_pending;
  _pending.reset();
  if (!Stage::ins) return;
  AGL_Point p = toWindow(m.x, m.y);

  std::vector<Receiver> outs, overs;
  if (_pressed && _pressId == m.touchId) {
    auto now = hitPath(p);
    std::vector<std::shared_ptr<AGL_Node>> before;
    for (const auto& weak : _overPath)
      if (auto n = weak.lock()) before.push_back(n);
    auto oldTarget = before.empty() ? nullptr : before.front();
    auto newTarget = now.empty() ? nullptr : now.front();
    for (const auto& n : before)
      if (std::find(now.begin(), now.end(), n) == now.end() && n->hasListeners(AEvent::TOUCH_OUT.name))
        outs.push_back({n, oldTarget});
    for (const auto& n : now)
      if (std::find(before.begin(), before.end(), n) == before.end() &&
          n->hasListeners(AEvent::TOUCH_OVER.name))
        overs.push_back({n, newTarget});
    _overPath.assign(now.begin(), now.end());
  }
  auto moves = collectReceivers(AEvent::TOUCH_MOVE.name, p);
  deliver(outs, AEvent::TOUCH_OUT.name, p, m.touchId);
  deliver(overs, AEvent::TOUCH_OVER.name, p, m.touchId);
  deliver(moves, AEvent::TOUCH_MOVE.name, p, m.touchId);
}

void TouchRouter::route(const AEvent::TouchKey& event, double x, double y, int touchId) {
  if (!Stage::ins) return;
  AGL_Point p = toWindow(x, y);
  deliver(collectReceivers(event.name, p), event.name, p, touchId);
}

namespace {

void collectCandidates(AGL_Node* node, std::string_view name, std::vector<AGL_Node*>& out) {
  if (node->_myInteractive && node->hasListeners(name)) out.push_back(node);
  if (!node->_myInteractiveChildren) return;
  for (size_t i = node->_myChildren.size(); i-- > 0;) {
    AGL_Node* child = node->_myChildren[i].get();
    if (child->_myVisible) collectCandidates(child, name, out);
  }
}

AGL_Node* targetOf(AGL_Node* hit) {
  for (AGL_Node* n = hit; n; n = n->_myParent)
    if (n->_myInteractiveTarget) return n;
  return hit;
}

}  // namespace

AGL_Node* TouchRouter::hitTest(AGL_Node* node, const AGL_Point& p, bool transformMode) {
  if (node->_myInteractive) {
    if (node->_myInteractiveTransform) transformMode = true;
    double lx, ly, bw, bh;
    bool hasBox;
    if (transformMode) {
      AGL_Point local = node->engineLocalPoint(p);
      AGL_Point size = node->engineBoxSize();
      lx = local.x;
      ly = local.y;
      bw = size.x;
      bh = size.y;
      hasBox = bw != 0 || bh != 0;
    } else {
      bw = node->_myW;
      bh = node->_myH;
      hasBox = bw != 0 || bh != 0;
      AGL_Node* g = Game::ins.get();
      double gx = g ? g->_myX : 0, gy = g ? g->_myY : 0;
      double gsx = g ? g->_mySX : 1, gsy = g ? g->_mySY : 1;
      lx = (p.x - gx) / gsx;
      ly = (p.y - gy) / gsy;
      // Positions are recorded, not asked of the engine: exact while no node between the game
      // root and this one is rotated.
      AGL_Node* n = node;
      for (AGL_Node* parent = n->_myParent; parent && parent != g; parent = n->_myParent) {
        lx -= n->_myX * parent->_mySX;
        ly -= n->_myY * parent->_mySY;
        bw *= n->_mySX;
        bh *= n->_mySY;
        n = parent;
      }
    }
    if (hasBox) return (lx >= 0 && lx <= bw && ly >= 0 && ly <= bh) ? node : nullptr;
  }
  if (node->_myInteractiveChildren) {
    for (size_t i = node->_myChildren.size(); i-- > 0;) {
      AGL_Node* child = node->_myChildren[i].get();
      if (!child->_myVisible) continue;
      if (AGL_Node* hit = hitTest(child, p, transformMode)) return hit;
    }
  }
  return nullptr;
}

std::vector<TouchRouter::Receiver> TouchRouter::collectReceivers(std::string_view name, const AGL_Point& p) {
  std::vector<Receiver> receivers;
  AGL_Node* stage = Stage::ins.get();
  std::vector<AGL_Node*> candidates;
  collectCandidates(stage, name, candidates);
  bool stageFallback = false;
  for (AGL_Node* c : candidates) {
    if (AGL_Node* hit = hitTest(c, p, false)) {
      AGL_Node* target = targetOf(hit);
      auto targetRef = target->shared_from_this();
      for (AGL_Node* n = target; n; n = n->_myParent)
        if (n->hasListeners(name)) receivers.push_back({n->shared_from_this(), targetRef});
      break;
    }
    if (c == stage) stageFallback = true;
  }
  if (receivers.empty() && stageFallback) receivers.push_back({Stage::ins, Stage::ins});
  return receivers;
}

std::vector<std::shared_ptr<AGL_Node>> TouchRouter::hitPath(const AGL_Point& p) {
  std::vector<std::shared_ptr<AGL_Node>> path;
  AGL_Node* stage = Stage::ins.get();
  if (AGL_Node* hit = stage->_myVisible ? hitTest(stage, p, false) : nullptr)
    for (AGL_Node* n = targetOf(hit); n; n = n->_myParent) path.push_back(n->shared_from_this());
  // The stage spans the window: a finger is always over it, so it never gets over, out or
  // up-outside.
  if (path.empty() || path.back().get() != stage) path.push_back(Stage::ins);
  return path;
}

void TouchRouter::deliver(const std::vector<Receiver>& receivers, std::string_view name, const AGL_Point& p,
                          int touchId) {
  for (const Receiver& r : receivers) {
    ATouchEvent e;
    e.type = std::string(name);
    e.point = p;
    e.touchId = touchId;
    e.currentTarget = r.node.get();
    e.target = r.target.get();
    r.node->emitTouch(name, e);
    if (e._isStopped) break;
  }
}

}  // namespace boot
