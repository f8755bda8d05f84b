#include "engine/Sprite.h"

#include <cstdio>

#include "core/ResourceFiles.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "nodes/FrameUv.h"
#include "render/DrawContext.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create() {
  return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create_with_file(const std::string& path) {
  auto s = create();
  s->set_file(path);
  return s;
}

std::shared_ptr<Sprite> Sprite::create_with_frame_name(std::string_view name) {
  auto s = create();
  s->set_sprite_frame(name);
  return s;
}

std::shared_ptr<Sprite> Sprite::create_with_frame(std::shared_ptr<SpriteFrame> frame) {
  auto s = create();
  s->set_sprite_frame(std::move(frame));
  return s;
}

std::shared_ptr<Sprite> Sprite::create_with_texture(std::shared_ptr<Texture> texture) {
  auto s = create();
  s->set_texture(std::move(texture));
  return s;
}

void Sprite::set_texture(std::shared_ptr<Texture> texture) {
  set_sprite_frame(texture ? SpriteFrame::create_whole(std::move(texture)) : nullptr);
}

void Sprite::set_sprite_frame(std::shared_ptr<SpriteFrame> frame) {
  frame_ = std::move(frame);
  texture_ = frame_ ? frame_->texture : nullptr;
  set_content_size(frame_ ? frame_->original_size : Size{});
}

bool Sprite::set_sprite_frame(std::string_view name) {
  auto f = SpriteFrameCache::instance().find_frame(name);
  if (!f) {
    detail::warnf("sprite", "no sprite frame named %.*s", static_cast<int>(name.size()), name.data());
    return false;
  }
  set_sprite_frame(std::move(f));
  return true;
}

bool Sprite::set_file(const std::string& path) {
  auto t = TextureCache::instance().load_texture(path);
  if (!t) return false;
  set_texture(std::move(t));
  return true;
}

void Sprite::draw(DrawContext& ctx, const AffineTransform& world, uint8_t opacity) {
  if (!frame_ || !texture_ || opacity == 0) return;
  const SpriteFrame& f = *frame_;
  const detail::FrameUv uv(f);
  const Size cs = content_size();
  // The trimmed rectangle sits inside the original size, moved by the frame offset; the content
  // size may differ from the original size when a kind stretches it.
  const float sx = f.original_size.width > 0 ? cs.width / f.original_size.width : 1;
  const float sy = f.original_size.height > 0 ? cs.height / f.original_size.height : 1;
  const float x0 = ((f.original_size.width - f.rect.width) / 2 + f.offset.x) * sx;
  const float y0 = ((f.original_size.height - f.rect.height) / 2 + f.offset.y) * sy;
  const float x1 = x0 + f.rect.width * sx;
  const float y1 = y0 + f.rect.height * sy;
  const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  const float st[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  detail::Vertex2D v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = world.apply(corners[i]);
    v[i].x = p.x;
    v[i].y = p.y;
    float s = st[i][0], t = st[i][1];
    if (flipped_x_) s = 1 - s;
    if (flipped_y_) t = 1 - t;
    uv.at(s, t, v[i].u, v[i].v);
    set_vertex_color(v[i], color_, opacity);
  }
  ctx.add_quads(texture_.get(), v, 1);
}

}  // namespace engine
