#include "aal/BundleCheck.h"

#include <algorithm>
#include <map>

#include "aal/ALB.h"
#include "game/Afx.h"

namespace aal {
namespace {

using nlohmann::json;

std::string textOf(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The export name of the class that a B really builds (a class not built yet stands in by its
// nearest built base), or "" when it builds nothing.
std::string kindOf(const json& dom, const std::string& b) {
  if (b.rfind("image_", 0) == 0)
    return b.find("$n") != std::string::npos ? "aal.AGL_Image9" : "aal.AGL_Image";
  std::string name = b;
  if (b.rfind("__", 0) == 0) {
    auto it = dom.find(b);
    if (it == dom.end() || !it->is_object()) return "";
    name = textOf(*it, "baseClass");
  }
  const ExportSlot* cls = ALB::resolveClass(name);
  return cls ? cls->name : "";
}

// What any other view builds: the elements of its L.
std::vector<const json*> layoutElementsOf(const json& entry) {
  std::vector<const json*> out;
  if (auto l = entry.find("L"); l != entry.end() && l->is_array())
    for (const json& e : *l)
      if (e.is_object()) out.push_back(&e);
  return out;
}

// The elements that may become an entry's children: its L and every frame's L.
std::vector<const json*> elementsOf(const json& entry) {
  std::vector<const json*> out;
  auto add = [&](const json& list) {
    if (!list.is_array()) return;
    for (const json& e : list)
      if (e.is_object()) out.push_back(&e);
  };
  if (auto l = entry.find("L"); l != entry.end()) add(*l);
  if (auto f = entry.find("frames"); f != entry.end() && f->is_array())
    for (const json& fr : *f)
      if (fr.is_object())
        if (auto l = fr.find("L"); l != fr.end()) add(*l);
  return out;
}

// What an animation shows when it is built: the elements of the frames in effect on its first
// frame (its L is not built), as AGL_Animation picks them.
std::vector<const json*> firstFrameElementsOf(const json& entry) {
  std::vector<const json*> out;
  auto f = entry.find("frames");
  if (f == entry.end() || !f->is_array()) return out;
  for (const json& fr : *f) {
    if (!fr.is_object()) continue;
    const int first = ALB::wholeIn(fr, "I", 0), length = std::max(1, ALB::wholeIn(fr, "D", 1));
    if (0 < first || 0 >= first + length) continue;
    if (auto l = fr.find("L"); l != fr.end() && l->is_array())
      for (const json& e : *l)
        if (e.is_object()) out.push_back(&e);
  }
  return out;
}

void checkEntry(const json& dom, const ExportSlot& slot, const std::string& entryName, const json& entry,
                std::vector<std::string>& errors) {
  // A view binds the children it is built with: an animation those of its first frame, which
  // it shows from its constructor on, any other view those of its L.
  const bool animation = ALB::isKindOf(slot.name, "aal.AGL_Animation");
  const std::vector<const json*> elements = animation ? firstFrameElementsOf(entry) : layoutElementsOf(entry);
  const std::string where = entryName == slot.name ? entryName : entryName + " (" + slot.name + ")";
  for (const Binding& b : slot.cls.bindings) {
    const json* found = nullptr;
    for (const json* e : elements)
      if (textOf(*e, "N") == b.child) found = e;
    if (!found) {
      if (b.required)
        errors.push_back(where + ": the child " + b.child + " is missing" +
                         (animation ? " from its first frame" : ""));
      continue;
    }
    const std::string source = textOf(*found, "B");
    const std::string kind = kindOf(dom, source);
    if (kind.empty())
      errors.push_back(where + ": the child " + b.child + " names \"" + source + "\", which builds nothing");
    else if (!ALB::isKindOf(kind, b.kind))
      errors.push_back(where + ": the child " + b.child + " is a " + kind + " where " + b.kind +
                       " is needed");
  }
}

// How many nodes each entry builds, children and their entries included; an entry that
// contains itself, or builds more than BUNDLE_MAX_NODES, is a fault (building it would never end,
// or take the machine's memory).
constexpr std::size_t BUNDLE_MAX_NODES = 20000;

class NestingCheck {
 public:
  NestingCheck(const json& dom, std::vector<std::string>& errors) : dom_(dom), errors_(errors) {}

  void run() {
    for (auto it = dom_.begin(); it != dom_.end(); ++it)
      if (it->is_object() && !nodes(it.key())) return;  // one line says it; the rest may repeat it
  }

 private:
  // None after the fault's line.
  std::optional<std::size_t> nodes(const std::string& name) {
    if (auto done = counted_.find(name); done != counted_.end()) return done->second;
    if (std::find(path_.begin(), path_.end(), name) != path_.end()) {
      std::string through;
      for (auto at = std::find(path_.begin(), path_.end(), name); at != path_.end(); ++at)
        through += *at + " > ";
      errors_.push_back(name + ": it contains itself (" + through + name + ")");
      return std::nullopt;
    }
    path_.push_back(name);
    std::size_t total = 1;
    for (const json* e : elementsOf(dom_[name])) {
      const std::string b = textOf(*e, "B");
      auto child = b.rfind("image_", 0) == 0 ? dom_.end() : dom_.find(b);
      std::optional<std::size_t> n = 1;
      if (child != dom_.end() && child->is_object()) n = nodes(b);
      if (!n) return std::nullopt;
      total += *n;
      if (total > BUNDLE_MAX_NODES) {
        errors_.push_back(name + ": it builds more than " + std::to_string(BUNDLE_MAX_NODES) + " nodes");
        return std::nullopt;
      }
    }
    path_.pop_back();
    counted_[name] = total;
    return total;
  }

  const json& dom_;
  std::vector<std::string>& errors_;
  std::vector<std::string> path_;
  std::map<std::string, std::size_t> counted_;
};

bool positiveNumber(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_number() && it->get<double>() > 0;
}

}  // namespace

std::optional<std::string> checkBundleHeader(const json& dom, int p) {
  auto header = dom.is_object() ? dom.find("HEADER") : dom.end();
  if (!dom.is_object() || header == dom.end() || !header->is_object() || !positiveNumber(*header, "W") ||
      !positiveNumber(*header, "H") || !positiveNumber(*header, "S"))
    return "HEADER lacks a positive W, H or S";
  const double w = (*header)["W"].get<double>(), h = (*header)["H"].get<double>();
  if ((w < h ? w : h) != p)
    return "its design size " + game::Afx::STR(w) + " x " + game::Afx::STR(h) + " does not belong to class " +
           std::to_string(p);
  return std::nullopt;
}

std::vector<std::string> checkBundleBindings(const json& dom) {
  std::vector<std::string> errors;
  if (!dom.is_object()) return {"the bundle is not a JSON object"};
  for (const ExportSlot& slot : ALB::exports()) {
    if (!slot.filled() || slot.cls.bindings.empty()) continue;
    if (auto it = dom.find(slot.name); it != dom.end() && it->is_object())
      checkEntry(dom, slot, slot.name, *it, errors);
    for (auto s = dom.begin(); s != dom.end(); ++s)
      if (s.key().rfind("__", 0) == 0 && s->is_object() && textOf(*s, "baseClass") == slot.name)
        checkEntry(dom, slot, s.key(), *s, errors);
  }
  NestingCheck(dom, errors).run();
  return errors;
}

}  // namespace aal
