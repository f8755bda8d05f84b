// Holds every generated layout bundle of this build to the code: each B names a generated image,
// a registered class or a symbol of a registered class, and every child that a class binds is
// there with the kind the class expects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aal/ALB.h"
#include "boot/Exports.h"

namespace fs = std::filesystem;
using aal::ALB;
using nlohmann::json;

namespace {

const fs::path kRes = FELT_RES_DIR;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class BundleCheck : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The classes fill their slots as the game does at start; without that no slot binds anything.
    boot::fillExports();
    p = GetParam();
    fs::path path = kRes / "dom" / ("ir_" + std::to_string(p) + ".json");
    ASSERT_TRUE(fs::exists(path)) << path << " was not generated";
    bundle = json::parse(readText(path), nullptr, false);
    ASSERT_TRUE(bundle.is_object()) << path << " is not a JSON object";
    imagesGenerated = fs::exists(kRes / "image_file" / ("ir_" + std::to_string(p)));
    sheet = readText(kRes / "image_sheet" / "1" / ("ir_" + std::to_string(p) + ".plist"));
  }

  // The export name that a B builds, or "" (with an error noted) when it builds nothing.
  std::string kindOf(const std::string& b, const std::string& where) {
    if (b.rfind("image_", 0) == 0) {
      checkImage(b, where);
      return b.find("$n") != std::string::npos ? "aal.AGL_Image9" : "aal.AGL_Image";
    }
    if (b.rfind("__", 0) == 0) {
      auto it = bundle.find(b);
      if (it == bundle.end() || !it->is_object()) {
        errors.push_back(where + ": symbol " + b + " has no entry");
        return "";
      }
      std::string base = it->value("baseClass", "");
      if (!ALB::getExportClassBy(base)) {
        errors.push_back(where + ": symbol " + b + " has the unregistered baseClass \"" + base + "\"");
        return "";
      }
      return base;
    }
    if (!ALB::getExportClassBy(b)) {
      errors.push_back(where + ": " + b + " is neither an image, a symbol nor a registered class");
      return "";
    }
    return b;
  }

  void checkImage(std::string src, const std::string& where) {
    std::string cls = "ir_" + std::to_string(p);
    for (size_t at = src.find("{p}"); at != std::string::npos; at = src.find("{p}")) src.replace(at, 3, cls);
    if (size_t n = src.find("$n("); n != std::string::npos) src.resize(n);
    if (!imagesGenerated) return;  // reported once by the test below
    if (src.rfind("image_file/", 0) == 0) {
      if (!fs::exists(kRes / src)) errors.push_back(where + ": image " + src + " was not generated");
    } else if (sheet.find("<key>" + src + "</key>") == std::string::npos) {
      errors.push_back(where + ": sheet frame " + src + " is not in the sprite sheet");
    }
  }

  void checkElements(const json& list, const std::string& where) {
    if (!list.is_array()) return;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].is_object()) kindOf(list[i].value("B", ""), where + "[" + std::to_string(i) + "]");
  }

  // Named children of an entry: from L and every frame's L.
  std::vector<const json*> elementsOf(const json& entry) {
    std::vector<const json*> out;
    auto add = [&](const json& list) {
      if (list.is_array())
        for (const json& e : list) out.push_back(&e);
    };
    if (auto l = entry.find("L"); l != entry.end()) add(*l);
    if (auto f = entry.find("frames"); f != entry.end() && f->is_array())
      for (const json& fr : *f)
        if (auto l = fr.find("L"); l != fr.end()) add(*l);
    return out;
  }

  void checkBindings(const aal::ExportSlot& slot, const std::string& entryName, const json& entry) {
    auto elements = elementsOf(entry);
    for (const aal::Binding& b : slot.cls.bindings) {
      const json* found = nullptr;
      for (const json* e : elements)
        if (e->is_object() && e->value("N", "") == b.child) found = e;
      std::string where = entryName + " (" + slot.name + ")";
      if (!found) {
        if (b.required) errors.push_back(where + ": child " + b.child + " that the code binds is missing");
        continue;
      }
      std::string kind = kindOf(found->value("B", ""), where);
      if (!kind.empty() && !ALB::isKindOf(kind, b.kind))
        errors.push_back(where + ": child " + b.child + " is a " + kind + ", the code needs " + b.kind);
    }
  }

  void report() {
    std::string all;
    for (const std::string& e : errors) all += "\n  " + e;
    EXPECT_TRUE(errors.empty()) << "dom/ir_" << p << ".json:" << all;
  }

  int p = 0;
  json bundle;
  bool imagesGenerated = false;
  std::string sheet;
  std::vector<std::string> errors;
};

TEST_P(BundleCheck, HeaderMatchesTheClass) {
  const json& h = bundle["HEADER"];
  ASSERT_TRUE(h.is_object());
  ASSERT_TRUE(h["W"].is_number() && h["H"].is_number() && h["S"].is_number());
  EXPECT_EQ(std::min(h["W"].get<double>(), h["H"].get<double>()), p);
}

TEST_P(BundleCheck, EveryBBuildsSomething) {
  for (auto it = bundle.begin(); it != bundle.end(); ++it) {
    if (it.key() == "HEADER") continue;
    const json& e = it.value();
    if (!e.is_object()) {
      errors.push_back(it.key() + ": entry is not an object");
      continue;
    }
    if (it.key().rfind("__", 0) == 0) kindOf(it.key(), it.key());
    if (auto b = e.find("B"); b != e.end() && b->is_string()) kindOf(*b, it.key() + ".B");
    if (auto l = e.find("L"); l != e.end()) checkElements(*l, it.key() + ".L");
    if (auto f = e.find("frames"); f != e.end() && f->is_array())
      for (size_t i = 0; i < f->size(); ++i) {
        const json& fr = (*f)[i];
        std::string at = it.key() + ".frames[" + std::to_string(i) + "]";
        if (auto b = fr.find("B"); b != fr.end() && b->is_string()) kindOf(*b, at + ".B");
        if (auto l = fr.find("L"); l != fr.end()) checkElements(*l, at + ".L");
      }
  }
  report();
  if (!imagesGenerated)
    GTEST_SKIP() << "no images under res/image_file/ir_" << p << " in this tree; image sources not checked";
}

TEST_P(BundleCheck, BoundChildrenExistWithTheirKinds) {
  for (const aal::ExportSlot& slot : ALB::exports()) {
    if (slot.cls.bindings.empty()) continue;
    if (auto it = bundle.find(slot.name); it != bundle.end())
      checkBindings(slot, slot.name, *it);
    else if (slot.cls.bindings.size() > 0)
      errors.push_back(std::string(slot.name) + ": binds children but has no entry");
    // Symbols of the class carry the same children.
    for (auto s = bundle.begin(); s != bundle.end(); ++s)
      if (s.key().rfind("__", 0) == 0 && s->is_object() && s->value("baseClass", "") == slot.name)
        checkBindings(slot, s.key(), *s);
  }
  for (const ALB::CodeEntry& ce : ALB::codeEntries()) {
    auto it = bundle.find(ce.name);
    if (it == bundle.end() || !it->is_object() || !it->contains(ce.field))
      errors.push_back(std::string(ce.name) + ": the code needs this entry with its " + ce.field);
  }
  report();
}

INSTANTIATE_TEST_SUITE_P(Classes, BundleCheck, ::testing::Values(1080, 720, 540),
                         [](const auto& info) { return "ir_" + std::to_string(info.param); });

}  // namespace
