#include "engine/NineSliceSprite.h"

#include <algorithm>
#include <cstdio>

#include "core/ResourceFiles.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "nodes/FrameUv.h"
#include "render/DrawContext.h"

namespace engine {

std::shared_ptr<NineSliceSprite> NineSliceSprite::create_with_file(const std::string& path, Rect centre) {
  auto tex = TextureCache::instance().load_texture(path);
  return create_with_frame(tex ? SpriteFrame::create_whole(tex) : nullptr, centre);
}

std::shared_ptr<NineSliceSprite> NineSliceSprite::create_with_frame_name(std::string_view name, Rect centre) {
  auto f = SpriteFrameCache::instance().find_frame(name);
  if (!f)
    detail::warnf("nine-slice", "no sprite frame named %.*s", static_cast<int>(name.size()), name.data());
  return create_with_frame(std::move(f), centre);
}

std::shared_ptr<NineSliceSprite> NineSliceSprite::create_with_frame(std::shared_ptr<SpriteFrame> frame,
                                                                    Rect centre) {
  auto n = std::make_shared<NineSliceSprite>();
  n->frame_ = std::move(frame);
  n->set_content_size(n->original_size());
  n->set_centre_rect(centre);
  return n;
}

bool NineSliceSprite::set_file(const std::string& path, Rect centre) {
  auto tex = TextureCache::instance().load_texture(path);
  set_sprite_frame(tex ? SpriteFrame::create_whole(tex) : nullptr, centre);
  return tex != nullptr;
}

void NineSliceSprite::set_sprite_frame(std::shared_ptr<SpriteFrame> frame, Rect centre) {
  frame_ = std::move(frame);
  set_content_size(original_size());
  set_centre_rect(centre);
}

Size NineSliceSprite::original_size() const {
  return frame_ ? Size{frame_->rect.width, frame_->rect.height} : Size{};
}

void NineSliceSprite::set_centre_rect(Rect centre) {
  const Size o = original_size();
  // Keep the centre inside the image so the borders never go negative.
  centre.x = std::clamp(centre.x, 0.0f, o.width);
  centre.y = std::clamp(centre.y, 0.0f, o.height);
  centre.width = std::clamp(centre.width, 0.0f, o.width - centre.x);
  centre.height = std::clamp(centre.height, 0.0f, o.height - centre.y);
  centre_ = centre;
}

void NineSliceSprite::draw(DrawContext& ctx, const AffineTransform& world, uint8_t opacity) {
  if (!frame_ || !frame_->texture || opacity == 0) return;
  const Size o = original_size();
  const Size cs = content_size();
  if (o.width <= 0 || o.height <= 0 || cs.width <= 0 || cs.height <= 0) return;
  float left = centre_.x, right = o.width - centre_.x - centre_.width;
  float top = centre_.y, bottom = o.height - centre_.y - centre_.height;
  // Borders wider than the box share what there is in proportion.
  const float kx = left + right > cs.width ? cs.width / (left + right) : 1;
  const float ky = top + bottom > cs.height ? cs.height / (top + bottom) : 1;
  const float xs[4] = {0, left * kx, cs.width - right * kx, cs.width};
  const float ys[4] = {0, bottom * ky, cs.height - top * ky, cs.height};
  const float ss[4] = {0, left / o.width, (o.width - right) / o.width, 1};
  const float ts[4] = {0, bottom / o.height, (o.height - top) / o.height, 1};
  const detail::FrameUv uv(*frame_);
  detail::Vertex2D quads[9 * 4];
  size_t n = 0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const int ci[4][2] = {{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}};
      for (int k = 0; k < 4; ++k) {
        detail::Vertex2D& v = quads[n * 4 + k];
        const Vec2 p = world.apply(Vec2{xs[ci[k][0]], ys[ci[k][1]]});
        v.x = p.x;
        v.y = p.y;
        uv.at(ss[ci[k][0]], ts[ci[k][1]], v.u, v.v);
        set_vertex_color(v, Color4B{}, opacity);
      }
      ++n;
    }
  }
  ctx.add_quads(frame_->texture.get(), quads, n);
}

}  // namespace engine
