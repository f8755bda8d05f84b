// Texture coordinates of points of a sprite frame, given as fractions of the frame's (trimmed)
// rectangle from its lower-left corner; handles frames stored rotated in their sheet.
#pragma once

#include "engine/SpriteFrame.h"

namespace engine::detail {

struct FrameUv {
  float left, right, top, bottom;
  bool rotated;

  explicit FrameUv(const SpriteFrame& f) : rotated(f.rotated) {
    const float tw = f.texture ? static_cast<float>(f.texture->width()) : 1;
    const float th = f.texture ? static_cast<float>(f.texture->height()) : 1;
    const float w = rotated ? f.rect.height : f.rect.width;
    const float h = rotated ? f.rect.width : f.rect.height;
    left = f.rect.x / tw;
    right = (f.rect.x + w) / tw;
    top = f.rect.y / th;
    bottom = (f.rect.y + h) / th;
  }

  // s across, t up the frame, 0..1.
  void at(float s, float t, float& u, float& v) const {
    if (rotated) {
      // Stored turned 90° clockwise: the frame's left edge runs along the region's top edge.
      u = left + t * (right - left);
      v = top + s * (bottom - top);
    } else {
      u = left + s * (right - left);
      v = bottom + t * (top - bottom);
    }
  }
};

}  // namespace engine::detail
