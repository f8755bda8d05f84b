// Sprite sheets read with our own small XML reader. The browser build, which has no pugixml,
// reads its sheets this way; the desktop keeps pugixml, and the tests hold the two to the same
// answers.
#include <cstdlib>

#include "core/ResourceFiles.h"
#include "engine/SpriteFrameCache.h"
#include "image/plist/LiteSheet.h"
#include "image/plist/PlistXml.h"
#include "image/plist/SheetFrames.h"

namespace engine {
namespace {

using detail::XmlElement;

// The value element that follows <key>name</key> in a <dict>.
const XmlElement* dict_value(const XmlElement* dict, const char* name) {
  if (!dict) return nullptr;
  const auto& c = dict->children;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i].name == "key" && c[i].text == name) return i + 1 < c.size() ? &c[i + 1] : nullptr;
  }
  return nullptr;
}

const char* text_of(const XmlElement* e) {
  return e ? e->text.c_str() : "";
}

bool value_true(const XmlElement* v) {
  return v && v->name == "true";
}

}  // namespace

bool detail::parse_sheet_lite(std::string_view plist_text, const std::string& what, SheetDescription& out) {
  out = {};
  std::string why;
  std::optional<XmlElement> doc = detail::parse_xml(plist_text, why);
  if (!doc) {
    detail::warnf("sheet", "%s is not XML (%s)", what.c_str(), why.c_str());
    return false;
  }
  const XmlElement* root = doc->name == "plist" ? doc->child("dict") : nullptr;
  if (!root) {
    detail::warnf("sheet", "%s is not a property list", what.c_str());
    return false;
  }
  const XmlElement* meta = dict_value(root, "metadata");
  out.format = meta ? std::atoi(text_of(dict_value(meta, "format"))) : 0;
  if (!detail::sheet_format_ok(out.format, what)) return false;
  if (const XmlElement* t = dict_value(meta, "realTextureFileName")) out.texture_file = t->text;
  if (out.texture_file.empty()) out.texture_file = text_of(dict_value(meta, "textureFileName"));

  const XmlElement* frames = dict_value(root, "frames");
  if (!frames || frames->name != "dict") {
    detail::warnf("sheet", "%s has no frames", what.c_str());
    return false;
  }
  const detail::SheetFrameKeys& keys = detail::sheet_frame_keys(out.format);
  const auto& c = frames->children;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i].name != "key" || i + 1 >= c.size()) continue;
    const XmlElement* d = &c[i + 1];
    if (d->name != "dict") continue;
    if (!detail::add_sheet_frame(
            {c[i].text, text_of(dict_value(d, keys.rect)), text_of(dict_value(d, keys.offset)),
             text_of(dict_value(d, keys.source_size)), value_true(dict_value(d, keys.rotated))},
            what, out))
      return false;
  }
  return true;
}

}  // namespace engine
