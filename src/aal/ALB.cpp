#include "aal/ALB.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "aal/AGL_Image.h"
#include "aal/AGL_Image9.h"
#include "aal/AGL_Node.h"
#include "aal/AGL_Text.h"
#include "alib/Assert.h"
#include "alib/Console.h"

namespace aal {

namespace {

struct State {
  // Every bundle ever loaded stays alive: nodes hold their elements by address.
  std::deque<nlohmann::json> docs;
  const nlohmann::json* dom = nullptr;
  std::set<std::string, std::less<>> warned;
};

State& state() {
  static State s;
  return s;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

void warnOnce(const std::string& key, const std::string& line) {
  // Once per name: a bundle names a class many times, and one line says it all.
  if (state().warned.insert(key).second) alib::console(line);
}

}  // namespace

void ALB::load(const nlohmann::json& dom) {
  state().docs.push_back(dom);
  state().dom = &state().docs.back();
  state().warned.clear();  // a new bundle has its own faults to tell
}

void ALB::unload() {
  state().dom = nullptr;
  state().docs.clear();
  state().warned.clear();
}

bool ALB::loaded() {
  return state().dom != nullptr;
}

const nlohmann::json* ALB::entry(std::string_view name) {
  const nlohmann::json* dom = state().dom;
  if (!dom || !dom->is_object()) return nullptr;
  auto it = dom->find(name);
  return it == dom->end() || !it->is_object() ? nullptr : &*it;
}

const nlohmann::json& ALB::header() {
  static const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json* h = entry("HEADER");
  return h ? *h : empty;
}

std::span<const ExportSlot> ALB::exports() {
  std::span<ExportSlot> s = slots();
  return {s.data(), s.size()};
}

std::string ALB::getExportClassNameBy(const AGL_Node* node) {
  if (!node) return {};
  std::type_index type = typeid(*node);
  for (const ExportSlot& slot : slots())
    if (slot.filled() && slot.cls.type == type) return slot.name;
  return {};
}

const ExportSlot* ALB::getExportClassBy(std::string_view name) {
  for (const ExportSlot& slot : slots())
    if (name == slot.name) return &slot;
  return nullptr;
}

void ALB::fill(std::string_view name, ExportClass cls) {
  for (ExportSlot& slot : slots())
    if (name == slot.name) {
      if (!slot.filled()) slot.cls = std::move(cls);
      return;
    }
  FELT_ASSERT(false, "ALB", "fill: the export registry has no slot of this name");
}

const ExportSlot* ALB::resolveClass(std::string_view name) {
  const ExportSlot* slot = getExportClassBy(name);
  // Bases form a chain that ends at AGL_Node; the bound guards a mistyped table.
  for (int depth = 0; slot && !slot->filled() && slot->base && depth < 8; ++depth)
    slot = getExportClassBy(slot->base);
  return slot && slot->filled() ? slot : nullptr;
}

bool ALB::isKindOf(std::string_view name, std::string_view kind) {
  const ExportSlot* slot = getExportClassBy(name);
  for (int depth = 0; slot && depth < 8; ++depth) {
    if (kind == slot->name) return true;
    slot = slot->base ? getExportClassBy(slot->base) : nullptr;
  }
  return false;
}

NodePtr ALB::BundleCreateImageBy(const std::string& source) {
  if (source.find("$n") != std::string::npos) {
    auto image = std::make_shared<AGL_Image9>();
    image->set_src(source);
    return image;
  }
  auto image = std::make_shared<AGL_Image>();
  image->set_src(source);
  return image;
}

namespace {

NodePtr createByClass(const std::string& exportName, const std::string& layoutName) {
  const ExportSlot* slot = ALB::getExportClassBy(exportName);
  if (!slot) {
    warnOnce("class:" + exportName, "ALB: no class is registered as " + exportName);
    return nullptr;
  }
  const ExportSlot* cls = ALB::resolveClass(exportName);
  if (!cls) return nullptr;
  // A class that binds children cannot be built without the entry that holds them.
  if (!ALB::entry(layoutName)) {
    for (const Binding& b : cls->cls.bindings)
      if (b.required) {
        warnOnce("entry:" + layoutName, "ALB: the bundle has no entry " + layoutName + "; nothing is built");
        return nullptr;
      }
  }
  if (cls != slot)
    warnOnce("base:" + exportName, "ALB: " + exportName + " is not built yet; " + cls->name + " stands in");
  return cls->cls.create(layoutName);
}

}  // namespace

NodePtr ALB::BundleCreateNodeBy(const std::string& value) {
  if (startsWith(value, "image_")) return BundleCreateImageBy(value);
  if (startsWith(value, "__")) {
    const nlohmann::json* symbol = entry(value);
    std::string base = symbol ? symbol->value("baseClass", std::string()) : std::string();
    if (base.empty()) {
      warnOnce("symbol:" + value, "ALB: symbol " + value + " has no entry with a baseClass");
      return nullptr;
    }
    return createByClass(base, value);
  }
  return createByClass(value, value);
}

std::vector<NodePtr> ALB::BundleCreateLayoutBy(const nlohmann::json& list) {
  std::vector<NodePtr> nodes;
  if (!list.is_array()) return nodes;
  for (const nlohmann::json& element : list) {
    if (!element.is_object()) continue;
    auto b = element.find("B");
    if (b == element.end() || !b->is_string()) continue;
    NodePtr node = BundleCreateNodeBy(b->get<std::string>());
    if (!node) continue;
    BundleInitNode(*node, element, false);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

double ALB::numberIn(const nlohmann::json& element, std::string_view key, double fallback) {
  if (!element.is_object()) return fallback;
  auto it = element.find(key);
  return it != element.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string ALB::textIn(const nlohmann::json& element, std::string_view key, std::string fallback) {
  if (!element.is_object()) return fallback;
  auto it = element.find(key);
  return it != element.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int ALB::wholeIn(const nlohmann::json& element, std::string_view key, int fallback) {
  constexpr double LIMIT = 1e9;
  const double v = numberIn(element, key, fallback);
  return static_cast<int>(std::floor(std::clamp(v, -LIMIT, LIMIT)));
}

void ALB::BundleInitNode(AGL_Node& node, const nlohmann::json& element, bool reused) {
  node.PO = &element;
  auto num = [](const nlohmann::json& obj, const char* key, double fallback) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_number() ? it->get<double>() : fallback;
  };
  if (auto m = element.find("M"); m != element.end() && m->is_object()) {
    node.set_transform(num(*m, "x", 0), num(*m, "y", 0), num(*m, "a", 1), num(*m, "b", 0), num(*m, "c", 0),
                       num(*m, "d", 1));
  } else {
    node.set_transform(0, 0, 1, 0, 0, 1);
  }
  if (auto a = element.find("anchor"); a != element.end() && a->is_object())
    node.set_anchor(num(*a, "x", node._myAX), num(*a, "y", node._myAY));
  if (auto e = element.find("effect"); e != element.end() && e->is_object() && e->contains("A"))
    node.set_alpha(num(*e, "A", 1));
  if (auto n = element.find("N"); n != element.end() && n->is_string()) node.set_name(n->get<std::string>());
  if (!reused)
    if (auto* text = dynamic_cast<AGL_Text*>(&node)) text->init_attrs(element);
}

}  // namespace aal
