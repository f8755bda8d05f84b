// In-memory pictures for headless cases: plain white images kept in the engine's caches under
// the paths the game asks for, so no resource file is read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace felt_test {

inline engine::Image solidImage(int w, int h) {
  engine::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  return img;
}

// An image file of the 1080 class, kept in the texture cache under its path.
inline void addImageFile(const std::string& name, int w, int h) {
  engine::TextureCache::instance().add_image("image_file/ir_1080/" + name, solidImage(w, h));
}

// A frame that is a whole texture of its own, under its full path.
inline void addSheetFrame(const std::string& name, int w, int h) {
  auto tex = engine::TextureCache::instance().add_image("sheet:" + name, solidImage(w, h));
  engine::SpriteFrameCache::instance().add_frame(name, engine::SpriteFrame::create_whole(tex));
}

// A frame "image_sheet/1/<name>.png" at the corner of one sheet texture, as the batch node requires.
inline void addCornerFrame(const std::shared_ptr<engine::Texture>& sheet, const std::string& name, double w,
                           double h) {
  auto f = std::make_shared<engine::SpriteFrame>();
  f->texture = sheet;
  f->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  f->original_size = {static_cast<float>(w), static_cast<float>(h)};
  engine::SpriteFrameCache::instance().add_frame("image_sheet/1/" + name + ".png", f);
}

}  // namespace felt_test
