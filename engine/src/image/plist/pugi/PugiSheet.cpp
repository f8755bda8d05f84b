// Sprite sheets read with pugixml (desktop builds).
#include <pugixml.hpp>

#include "core/ResourceFiles.h"
#include "engine/SpriteFrameCache.h"
#include "image/plist/SheetFrames.h"

namespace engine {

namespace {

// The value element that follows <key>name</key> in a <dict>.
pugi::xml_node dict_value(pugi::xml_node dict, const char* name) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
    if (std::string_view(k.text().get()) == name) return k.next_sibling();
  }
  return {};
}

bool value_true(pugi::xml_node v) {
  return v && std::string_view(v.name()) == "true";
}

}  // namespace

bool SpriteFrameCache::parse_sheet(std::string_view plist_text, const std::string& what,
                                   SheetDescription& out) {
  out = {};
  pugi::xml_document doc;
  const pugi::xml_parse_result res = doc.load_buffer(plist_text.data(), plist_text.size());
  if (!res) {
    detail::warnf("sheet", "%s is not XML (%s)", what.c_str(), res.description());
    return false;
  }
  pugi::xml_node root = doc.child("plist").child("dict");
  if (!root) {
    detail::warnf("sheet", "%s is not a property list", what.c_str());
    return false;
  }
  pugi::xml_node meta = dict_value(root, "metadata");
  out.format = meta ? dict_value(meta, "format").text().as_int(0) : 0;
  if (!detail::sheet_format_ok(out.format, what)) return false;
  if (pugi::xml_node t = dict_value(meta, "realTextureFileName")) out.texture_file = t.text().get();
  if (out.texture_file.empty()) out.texture_file = dict_value(meta, "textureFileName").text().get();

  pugi::xml_node frames = dict_value(root, "frames");
  if (!frames || std::string_view(frames.name()) != "dict") {
    detail::warnf("sheet", "%s has no frames", what.c_str());
    return false;
  }
  const detail::SheetFrameKeys& keys = detail::sheet_frame_keys(out.format);
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node d = k.next_sibling();
    if (std::string_view(d.name()) != "dict") continue;
    if (!detail::add_sheet_frame(
            {k.text().get(), dict_value(d, keys.rect).text().get(), dict_value(d, keys.offset).text().get(),
             dict_value(d, keys.source_size).text().get(), value_true(dict_value(d, keys.rotated))},
            what, out))
      return false;
  }
  return true;
}

}  // namespace engine
