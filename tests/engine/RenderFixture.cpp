#include "RenderFixture.h"

#include <cstdlib>
#include <filesystem>

namespace engine::test {

Image solid_image(int w, int h, Color4B c) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = c.r;
    img.rgba[i + 1] = c.g;
    img.rgba[i + 2] = c.b;
    img.rgba[i + 3] = c.a;
  }
  return img;
}

Rgba pixel_at(const Image& img, int x, int y) {
  const uint8_t* p = img.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void RenderTest::SetUp() {
  // Render tests need no display: SDL's offscreen driver with Mesa's EGL.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  open(width, height);
}

void RenderTest::open(int w, int h) {
  if (Application::exists()) Application::destroy();
  width = w;
  height = h;
  AppConfig cfg;
  cfg.width = w;
  cfg.height = h;
  cfg.high_dpi = false;
  cfg.resizable = false;
  ASSERT_TRUE(Application::create(cfg));
  if (Application::instance().is_headless()) GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
  scene = Node::create();
  Application::instance().run_scene(scene);
}

void RenderTest::TearDown() {
  scene.reset();
  Application::destroy();
}

Image RenderTest::frame() {
  return Application::instance().capture_frame();
}

Rgba RenderTest::at(const Image& img, int x, int y_up) const {
  return pixel_at(img, x, img.height - 1 - y_up);
}

void RenderTest::keep(const Image& img, const std::string& name) const {
  const char* dir = std::getenv("FELT_RENDER_OUT");
  if (!dir) return;
  std::filesystem::create_directories(dir);
  save_png(img, std::string(dir) + "/" + name + ".png");
}

}  // namespace engine::test
