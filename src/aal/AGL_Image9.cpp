#include "aal/AGL_Image9.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "aal/AGL_Image.h"
#include "aal/ALB.h"
#include "engine/NineSliceSprite.h"

namespace aal {

AGL_Image9::AGL_Image9(const std::string& layoutName) : AGL_Node("", engine::Node::create()) {
  _myInteractive = true;
  if (layoutName.empty()) return;
  if (const nlohmann::json* entry = ALB::entry(layoutName)) {
    auto b = entry->find("B");
    if (b != entry->end() && b->is_string()) set_src(b->get<std::string>());
  }
}

void AGL_Image9::set_src(const std::string& source) {
  std::string s = substituteClass(source);
  s.erase(std::remove(s.begin(), s.end(), ')'), s.end());
  size_t at = s.find("$n(");
  std::string file = at == std::string::npos ? s : s.substr(0, at);
  double n[4] = {0, 0, 0, 0};
  if (at != std::string::npos) {
    const char* p = s.c_str() + at + 3;
    for (int i = 0; i < 4 && *p; ++i) {
      char* end = nullptr;
      n[i] = std::strtod(p, &end);
      p = *end == ',' ? end + 1 : end;
    }
  }
  // A new engine sprite each time: setting the same source again reloads the image.
  std::shared_ptr<engine::NineSliceSprite> sprite =
      file.rfind("image_sheet", 0) == 0 ? engine::NineSliceSprite::create_with_frame_name(file, {})
                                        : engine::NineSliceSprite::create_with_file(file, {});
  engine::Size size = sprite->original_size();
  double w = size.width, h = size.height;
  _myCentre = {n[0], n[1], w - 2 * n[2], h - 2 * n[3]};
  sprite->set_centre_rect({static_cast<float>(_myCentre.x), static_cast<float>(_myCentre.y),
                           static_cast<float>(_myCentre.width), static_cast<float>(_myCentre.height)});
  replaceView(sprite);
  set_anchor(0, 1);
  _myW = w;
  _myH = h;
  _mySrc = file;
  applyContentSize();
}

void AGL_Image9::applyContentSize() {
  _myView->set_content_size({static_cast<float>(_myW * _mySX), static_cast<float>(_myH * _mySY)});
  _myView->set_scale(static_cast<float>(_mirrorX), static_cast<float>(_mirrorY));
}

double AGL_Image9::set_width(double v) {
  _myW = _mySX != 0 ? v / _mySX : v;
  applyContentSize();
  return v;
}

double AGL_Image9::set_height(double v) {
  _myH = _mySY != 0 ? v / _mySY : v;
  applyContentSize();
  return v;
}

double AGL_Image9::set_scaleX(double s) {
  _mySX = s;
  set_width(_myW * s);
  return s;
}

double AGL_Image9::set_scaleY(double s) {
  _mySY = s;
  set_height(_myH * s);
  return s;
}

void AGL_Image9::set_scale(double sx, double sy) {
  _mySX = std::fabs(sx);
  _mySY = std::fabs(sy);
  _mirrorX = sx > 0 ? 1 : -1;
  _mirrorY = sy > 0 ? 1 : -1;
  set_width(_myW * _mySX);
  set_height(_myH * _mySY);
}

}  // namespace aal
