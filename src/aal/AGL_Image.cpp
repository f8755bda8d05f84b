#include "aal/AGL_Image.h"

#include "aal/ALB.h"
#include "engine/Sprite.h"
#include "game/Game.h"

namespace aal {

std::string substituteClass(const std::string& source) {
  static const std::string key = "{p}";
  std::string out = source;
  std::string cls = "ir_" + std::to_string(game::Game::P);
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + cls.size()))
    out.replace(at, key.size(), cls);
  return out;
}

AGL_Image::AGL_Image(const std::string& layoutName, std::shared_ptr<engine::Node> sprite)
    : AGL_Node("", sprite ? std::move(sprite) : engine::Sprite::create()) {
  set_anchor(0, 1);
  _myInteractive = true;
  if (layoutName.empty()) return;
  if (const nlohmann::json* entry = ALB::entry(layoutName)) {
    auto b = entry->find("B");
    if (b != entry->end() && b->is_string()) set_src(b->get<std::string>());
  }
}

void AGL_Image::set_src(const std::string& source) {
  if (source == _mySrc) return;
  auto* sprite = dynamic_cast<engine::Sprite*>(_myView.get());
  if (!sprite) return;
  std::string path = substituteClass(source);
  if (path.rfind("image_sheet", 0) == 0)
    sprite->set_sprite_frame(path);
  else
    sprite->set_file(path);
  engine::Size cs = sprite->content_size();
  _myW = cs.width;
  _myH = cs.height;
  _mySrc = source;
}

}  // namespace aal
