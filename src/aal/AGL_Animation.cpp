#include "aal/AGL_Animation.h"

#include <algorithm>

#include "aal/ALB.h"
#include "engine/Node.h"

namespace aal {

AGL_Animation::AGL_Animation(const std::string& layoutName) : AGL_Node(), _bundle(layoutName) {
  _myInteractive = true;
  _myInteractiveChildren = true;
  if (layoutName.empty()) return;
  _myDOM = ALB::entry(layoutName);
  if (_myDOM) stopAt(1);
}

void AGL_Animation::addScript(int frame, Script fn) {
  _scripts[frame] = std::move(fn);
}

int AGL_Animation::getFrameIndexBy(const std::string& label) const {
  if (!_myDOM) return -1;
  auto flags = _myDOM->find("flags");
  if (flags == _myDOM->end() || !flags->is_array()) return -1;
  for (const nlohmann::json& f : *flags)
    if (f.is_object() && ALB::textIn(f, "N") == label) return ALB::wholeIn(f, "I", 0);
  return -1;
}

AGL_Node* AGL_Animation::getChildByPlaceObject(const nlohmann::json* element) const {
  for (const NodePtr& c : _myChildren)
    if (c->PO == element) return c.get();
  return nullptr;
}

std::vector<NodePtr> AGL_Animation::getFrameElementsBy(int frame0) {
  std::vector<NodePtr> out;
  if (!_myDOM) return out;
  auto frames = _myDOM->find("frames");
  if (frames == _myDOM->end() || !frames->is_array()) return out;
  int mask = static_cast<int>(_myView->camera_mask());
  for (const nlohmann::json& rec : *frames) {
    if (!rec.is_object()) continue;
    int first = ALB::wholeIn(rec, "I", 0);
    int length = ALB::wholeIn(rec, "D", 1);
    if (length < 1) length = 1;
    if (frame0 < first || frame0 >= first + length) continue;
    auto l = rec.find("L");
    if (l == rec.end() || !l->is_array()) continue;
    for (const nlohmann::json& el : *l) {
      NodePtr node;
      for (const NodePtr& c : _myChildren)
        if (c->PO == &el) node = c;
      bool reused = node != nullptr;
      if (!reused) {
        node = ALB::BundleCreateNodeBy(ALB::textIn(el, "B"));
        if (!node) continue;
        if (mask != 1) node->set_camera_bit(mask);
      }
      ALB::BundleInitNode(*node, el, reused);
      out.push_back(std::move(node));
    }
  }
  return out;
}

void AGL_Animation::stopAt(const std::string& label) {
  stopAt(getFrameIndexBy(label) + 1);
}

void AGL_Animation::stopAt(int frame) {
  _myFrameIndex = frame;
  for (const NodePtr& c : _myChildren)
    if (!c->_myName.empty() && c->_myName[0] == '_') clear_field(c->_myName);
  std::vector<NodePtr> rest = _myChildren;
  std::vector<NodePtr> elements = getFrameElementsBy(frame - 1);
  int n = static_cast<int>(elements.size());
  // Last element at the bottom, first on top; nodes of records still in effect are moved, not
  // rebuilt.
  for (int k = n; k >= 1; --k) {
    const NodePtr& node = elements[static_cast<size_t>(k - 1)];
    if (!node->_myName.empty() && node->_myName[0] == '_') bind_field(node->_myName, node);
    int target = n - k;
    auto it = std::find(rest.begin(), rest.end(), node);
    if (it != rest.end()) {
      set_child_index(node, target, true);
      rest.erase(it);
    } else {
      add_child_at(node, target, true);
    }
  }
  for (const NodePtr& old : rest) remove_child(old.get(), true);
  resortChildren();
  if (auto s = _scripts.find(frame); s != _scripts.end()) {
    Script script = s->second;  // a script may replace itself
    script(*this);
  }
}

}  // namespace aal
