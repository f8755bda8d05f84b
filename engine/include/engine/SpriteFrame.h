// A sprite frame: a rectangle of a texture, as packed in a sprite sheet.
#pragma once

#include <memory>

#include "engine/Texture.h"
#include "engine/Types.h"

namespace engine {

struct SpriteFrame {
  std::shared_ptr<Texture> texture;
  // The packed rectangle in texture pixels, from the texture's top-left corner, with the size
  // before rotation (a rotated frame occupies height × width pixels in the texture).
  Rect rect;
  // Stored turned 90° clockwise in the texture.
  bool rotated = false;
  // Offset of the trimmed rectangle's centre from the centre of the untrimmed image, y up.
  Vec2 offset;
  // The size of the image before trimming; a sprite showing the frame has this content size.
  Size original_size;

  static std::shared_ptr<SpriteFrame> create_whole(std::shared_ptr<Texture> texture);
};

}  // namespace engine
