#include "engine/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/ResourceFiles.h"
#include "engine/TextureCache.h"

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::create_whole(std::shared_ptr<Texture> texture) {
  auto f = std::make_shared<SpriteFrame>();
  if (texture) {
    f->rect = {0, 0, texture->size().width, texture->size().height};
    f->original_size = texture->size();
  }
  f->texture = std::move(texture);
  return f;
}

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache cache;
  return cache;
}

namespace {

// The numbers of "{{x,y},{w,h}}" or "{x,y}" in order; false when there are not exactly `n`.
bool parse_numbers(const char* s, float* out, int n) {
  int found = 0;
  const char* p = s;
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      const float v = std::strtof(p, &end);
      if (end == p || !std::isfinite(v)) return false;
      if (found == n) return false;
      out[found++] = v;
      p = end;
    } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
      ++p;
    } else {
      return false;
    }
  }
  return found == n;
}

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
  if (out.format < 1 || out.format > 3) {
    detail::warnf("sheet", "%s has unsupported format %d", what.c_str(), out.format);
    return false;
  }
  if (pugi::xml_node t = dict_value(meta, "realTextureFileName")) out.texture_file = t.text().get();
  if (out.texture_file.empty()) out.texture_file = dict_value(meta, "textureFileName").text().get();

  pugi::xml_node frames = dict_value(root, "frames");
  if (!frames || std::string_view(frames.name()) != "dict") {
    detail::warnf("sheet", "%s has no frames", what.c_str());
    return false;
  }
  const bool v3 = out.format == 3;
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node d = k.next_sibling();
    if (std::string_view(d.name()) != "dict") continue;
    SheetFrame f;
    f.name = k.text().get();
    float r[4], o[2], s[2];
    const char* rect = dict_value(d, v3 ? "textureRect" : "frame").text().get();
    const char* off = dict_value(d, v3 ? "spriteOffset" : "offset").text().get();
    const char* src = dict_value(d, v3 ? "spriteSourceSize" : "sourceSize").text().get();
    if (!parse_numbers(rect, r, 4) || !parse_numbers(off, o, 2) || !parse_numbers(src, s, 2) || r[2] < 0 ||
        r[3] < 0 || s[0] < 0 || s[1] < 0) {
      detail::warnf("sheet", "%s has a bad frame %s", what.c_str(), f.name.c_str());
      return false;
    }
    f.rect = {r[0], r[1], r[2], r[3]};
    f.offset = {o[0], o[1]};
    f.original_size = {s[0], s[1]};
    f.rotated = value_true(dict_value(d, v3 ? "textureRotated" : "rotated"));
    out.frames.push_back(std::move(f));
  }
  return true;
}

bool SpriteFrameCache::load_sheet(const std::string& plist_path) {
  return load_sheet(plist_path, {});
}

bool SpriteFrameCache::load_sheet(const std::string& plist_path, const std::string& texture_path) {
  std::string text;
  if (!detail::read_resource_text(plist_path, text)) {
    return false;
  }
  SheetDescription sheet;
  if (!parse_sheet(text, plist_path, sheet)) return false;
  std::string tex_path = texture_path;
  if (tex_path.empty()) {
    const auto slash = plist_path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : plist_path.substr(0, slash + 1);
    // Only a plain file name next to the sheet: a name with separators could point anywhere.
    if (!sheet.texture_file.empty() && sheet.texture_file.find('/') == std::string::npos &&
        sheet.texture_file.find('\\') == std::string::npos && sheet.texture_file != "..") {
      tex_path = dir + sheet.texture_file;
    } else {
      const auto dot = plist_path.find_last_of('.');
      tex_path = (dot == std::string::npos || (slash != std::string::npos && dot < slash)
                      ? plist_path
                      : plist_path.substr(0, dot)) +
                 ".png";
    }
  }
  auto tex = TextureCache::instance().load_texture(tex_path);
  if (!tex) {
    detail::warnf("sheet", "%s has no texture (%s)", plist_path.c_str(), tex_path.c_str());
    return false;
  }
  auto& names = sheets_[plist_path];
  for (const SheetFrame& f : sheet.frames) {
    const float tw = f.rotated ? f.rect.height : f.rect.width;
    const float th = f.rotated ? f.rect.width : f.rect.height;
    if (f.rect.x + tw > tex->width() + 0.5f || f.rect.y + th > tex->height() + 0.5f) {
      detail::warnf("sheet", "%s frame %s lies outside its texture", plist_path.c_str(), f.name.c_str());
      continue;
    }
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture = tex;
    frame->rect = f.rect;
    frame->rotated = f.rotated;
    frame->offset = f.offset;
    frame->original_size = f.original_size;
    frames_[f.name] = frame;
    names.push_back(f.name);
  }
  return true;
}

void SpriteFrameCache::unload_sheet(const std::string& plist_path) {
  auto it = sheets_.find(plist_path);
  if (it == sheets_.end()) return;
  for (const auto& n : it->second) frames_.erase(n);
  sheets_.erase(it);
}

void SpriteFrameCache::unload_all() {
  frames_.clear();
  sheets_.clear();
}

void SpriteFrameCache::add_frame(const std::string& name, std::shared_ptr<SpriteFrame> frame) {
  frames_[name] = std::move(frame);
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::find_frame(std::string_view name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

}  // namespace engine
