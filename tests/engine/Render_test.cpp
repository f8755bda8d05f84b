#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/Sprite.h"

namespace engine::test {
namespace {

class SpriteRender : public RenderTest {};

TEST_F(SpriteRender, Smoke) {
  auto s = Sprite::create_with_texture(Texture::create(solid_image(10, 10, {255, 0, 0, 255})));
  s->set_position(20, 20);
  scene->add_child(s);
  Image img = frame();
  keep(img, "smoke");
  EXPECT_EQ(at(img, 25, 25).r, 255);
  EXPECT_EQ(at(img, 5, 5).r, 0);
}

}  // namespace
}  // namespace engine::test
