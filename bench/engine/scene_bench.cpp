// Renders a table-like scene (a table image, about 100 sheet sprites, 16 lit ball models,
// 10 labels, a few drawings, three cameras) offscreen and prints its draw calls and the CPU time
// of the scene traversal and batching as ratios of the budget: at most 40 draw calls and under
// 2 ms per frame.
//
//   engine_scene_bench [frames]     (default 600; SDL_VIDEODRIVER=offscreen unless set)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Model3D.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

constexpr int kMaxDrawCalls = 40;
constexpr double kMaxTraverseMs = 2.0;

Image pattern(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      const int shade = ((x / 16 + y / 16) % 2) * 20;
      p[0] = static_cast<uint8_t>(std::min(255, r + shade));
      p[1] = static_cast<uint8_t>(std::min(255, g + shade));
      p[2] = static_cast<uint8_t>(std::min(255, b + shade));
      p[3] = 255;
    }
  return img;
}

std::string write_sphere() {
  std::ostringstream o;
  const int rings = 24, sectors = 48;
  const double pi = std::numbers::pi;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= sectors; ++s) {
      const double th = pi * r / rings, ph = 2 * pi * s / sectors;
      const double x = std::sin(th) * std::cos(ph), y = std::cos(th), z = std::sin(th) * std::sin(ph);
      o << "v " << x << ' ' << y << ' ' << z << "\nvn " << x << ' ' << y << ' ' << z << "\nvt "
        << static_cast<double>(s) / sectors << ' ' << 1 - static_cast<double>(r) / rings << '\n';
    }
  auto id = [&](int r, int s) { return r * (sectors + 1) + s + 1; };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < sectors; ++s) {
      const int a = id(r, s), b = id(r + 1, s), c = id(r + 1, s + 1), d = id(r, s + 1);
      o << "f " << a << '/' << a << '/' << a << ' ' << d << '/' << d << '/' << d << ' ' << c << '/' << c
        << '/' << c << "\nf " << a << '/' << a << '/' << a << ' ' << c << '/' << c << '/' << c << ' ' << b
        << '/' << b << '/' << b << '\n';
    }
  const auto path = std::filesystem::temp_directory_path() / "felt_bench_sphere.obj";
  std::ofstream(path) << o.str();
  return path.string();
}

struct Scene {
  std::shared_ptr<Node> root;
  std::vector<std::shared_ptr<Model3D>> balls;
  std::vector<std::shared_ptr<Sprite>> shadows;
  std::vector<std::shared_ptr<Label>> labels;
};

Scene build_scene(Size win, const std::string& sphere) {
  Scene s;
  s.root = Node::create();
  s.root->add_child(Camera::create(CameraFlag::user1));
  s.root->add_child(Camera::create(CameraFlag::user2));
  auto light = DirectionalLight::create({0, 0, -1}, {1, 1, 1, 1});
  light->set_light_mask(camera_bit(CameraFlag::user1));
  s.root->add_child(light);

  auto table = Sprite::create_with_texture(
      TextureCache::instance().add_image("bench/table.png", pattern(1024, 512, 20, 110, 40)));
  table->set_anchor({0.5f, 0.5f});
  table->set_position(win.width / 2, win.height / 2);
  table->set_scale(win.width / 1100);
  s.root->add_child(table);

  // A 512 × 512 sheet cut into 64 frames of 64 × 64.
  auto sheet = TextureCache::instance().add_image("bench/sheet.png", pattern(512, 512, 120, 90, 60));
  for (int i = 0; i < 64; ++i) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture = sheet;
    f->rect = {static_cast<float>(i % 8) * 64, static_cast<float>(i / 8) * 64, 64, 64};
    f->original_size = {64, 64};
    SpriteFrameCache::instance().add_frame("bench/" + std::to_string(i), f);
  }
  auto deco = SpriteBatchNode::create(sheet);
  for (int i = 0; i < 70; ++i) {
    auto sp = Sprite::create_with_frame_name("bench/" + std::to_string(i % 64));
    sp->set_position(static_cast<float>(i % 14) * win.width / 14, static_cast<float>(i / 14) * 40 + 20);
    sp->set_scale(0.5f);
    deco->add_child(sp);
  }
  s.root->add_child(deco);

  // The lit layer: shadows and pockets from the sheet, then the ball models.
  auto ball_layer = Node::create();
  ball_layer->set_camera_mask(camera_bit(CameraFlag::user1));
  auto shadow_batch = SpriteBatchNode::create(sheet);
  for (int i = 0; i < 22; ++i) {
    auto sh = Sprite::create_with_frame_name("bench/" + std::to_string(i % 8));
    sh->set_anchor({0.5f, 0.5f});
    sh->set_scale(0.4f);
    sh->set_camera_mask(camera_bit(CameraFlag::user1));
    shadow_batch->add_child(sh);
    if (i < 16)
      s.shadows.push_back(sh);
    else
      sh->set_position(static_cast<float>(i - 16) * 150 + 100, win.height / 2);  // pockets
  }
  ball_layer->add_child(shadow_batch);
  auto ball_tex = TextureCache::instance().add_image("bench/ball.png", pattern(128, 64, 200, 200, 40));
  for (int i = 0; i < 16; ++i) {
    auto m = Model3D::create(sphere);
    m->set_texture(ball_tex);
    m->set_scale(14);
    m->set_camera_mask(camera_bit(CameraFlag::user1));
    ball_layer->add_child(m);
    s.balls.push_back(m);
  }
  s.root->add_child(ball_layer);

  for (int i = 0; i < 10; ++i) {
    auto l =
        Label::create("Player " + std::to_string(i + 1) + " 得分", "", 18 + static_cast<float>(i % 3) * 4);
    l->set_position(20 + static_cast<float>(i % 5) * 180, win.height - 40 - static_cast<float>(i / 5) * 30);
    s.root->add_child(l);
    s.labels.push_back(l);
  }

  auto guide = DrawNode::create();
  guide->draw_segment({100, 100}, {500, 300}, 2, {1, 1, 1, 0.6f});
  guide->draw_circle({500, 300}, 14, 14, {1, 1, 1, 0.8f});
  guide->draw_quad_bezier({100, 400}, {300, 200}, {600, 420}, 16, {1, 1, 0, 1});
  s.root->add_child(guide);

  // The overlay: a cue from the sheet, an aiming line, a label.
  auto overlay = Node::create();
  overlay->set_camera_mask(camera_bit(CameraFlag::user2));
  auto cue = Sprite::create_with_frame_name("bench/63");
  cue->set_scale(4, 0.2f);
  cue->set_position(300, 200);
  cue->set_rotation(20);
  overlay->add_child(cue);
  auto line = DrawNode::create();
  line->draw_solid_rect({0, 0}, {win.width, 30}, {0, 0, 0, 0.5f});
  overlay->add_child(line);
  auto menu = Label::create("MENU", "", 20);
  menu->set_position(win.width - 90, 5);
  overlay->add_child(menu);
  overlay->set_camera_mask(camera_bit(CameraFlag::user2));
  s.root->add_child(overlay);
  return s;
}

void animate(Scene& s, Size win, int frame) {
  for (size_t i = 0; i < s.balls.size(); ++i) {
    const float t = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
    const Vec2 p{win.width / 2 + std::cos(t * 0.7f) * win.width * 0.35f,
                 win.height / 2 + std::sin(t * 1.1f) * win.height * 0.3f};
    s.balls[i]->set_position(p);
    s.balls[i]->set_rotation_quat({std::sin(t) * 0.5f, std::cos(t) * 0.5f, 0, 0.7f});
    s.shadows[i]->set_position(p.x + 4, p.y - 4);
  }
  if (frame % 25 == 0) s.labels[0]->set_text("Score " + std::to_string(frame / 25));
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  AppConfig cfg;
  cfg.width = 1280;
  cfg.height = 720;
  cfg.high_dpi = false;
  if (!Application::create(cfg)) return 1;
  Application& app = Application::instance();
  const Size win = app.window_size();
  const std::string sphere = write_sphere();
  Scene scene = build_scene(win, sphere);
  app.run_scene(scene.root);

  std::vector<double> traverse;
  int draw_calls = 0, items = 0;
  for (int f = 0; f < frames; ++f) {
    animate(scene, win, f);
    app.render();
    if (f < 10) continue;  // first frames upload textures and fill the glyph atlas
    traverse.push_back(app.frame_stats().traverse_ms);
    draw_calls = std::max(draw_calls, app.frame_stats().draw_calls);
    items = app.frame_stats().batched_items;
  }
  if (const char* out = std::getenv("FELT_BENCH_PNG")) app.save_frame_png(out);
  std::sort(traverse.begin(), traverse.end());
  const double median = traverse[traverse.size() / 2];
  const double p95 = traverse[traverse.size() * 95 / 100];

  std::printf("engine scene: %s backend, %d × %d, %zu frames measured, %d items batched per frame\n",
              app.is_headless() ? "null" : "GL", static_cast<int>(win.width), static_cast<int>(win.height),
              traverse.size(), items);
  std::printf("draw calls                 %6d      budget %6d     ratio %.2f\n", draw_calls, kMaxDrawCalls,
              static_cast<double>(draw_calls) / kMaxDrawCalls);
  std::printf("traversal+batching median  %6.3f ms   budget %6.3f ms  ratio %.2f\n", median, kMaxTraverseMs,
              median / kMaxTraverseMs);
  std::printf("traversal+batching p95     %6.3f ms   budget %6.3f ms  ratio %.2f\n", p95, kMaxTraverseMs,
              p95 / kMaxTraverseMs);
  scene = {};
  Application::destroy();
  std::filesystem::remove(sphere);
  return 0;
}
