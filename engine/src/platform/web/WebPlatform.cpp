// The browser platform: the page's canvas with a WebGL 2 context, sized to the viewport at the
// device's pixel ratio; touches, the mouse and keys from the page; the loop driven by the
// browser's animation frames.
//
// Logical pixels are CSS pixels (the canvas fills the viewport from its top-left corner), the
// drawable is CSS pixels times devicePixelRatio, as SDL's HiDPI windows do on the desktop.
//
// A browser may take the WebGL context from the page (a phone short of memory, a GPU reset, a
// page left long in the background) and give it back later. Meanwhile nothing is drawn and the
// game goes on; on its return the graphics device is made anew and every picture uploaded again,
// so the open screen comes back as it was. Only when that fails does the page offer a reload.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ApplicationImpl.h"
#include "core/ResourceFiles.h"

namespace engine::detail {
namespace {

constexpr const char* kCanvas = "#canvas";
// A frame that took longer than this (a hidden tab, a debugger stop) is not caught up.
constexpr double kMaxCatchUpMs = 250;
// Steps per animation frame at most: a slow device plays slower rather than spiralling.
constexpr int kMaxStepsPerFrame = 2;

Key key_of(const char* key) {
  if (std::strcmp(key, "ArrowLeft") == 0) return Key::left;
  if (std::strcmp(key, "ArrowRight") == 0) return Key::right;
  if (std::strcmp(key, "ArrowUp") == 0) return Key::up;
  if (std::strcmp(key, "ArrowDown") == 0) return Key::down;
  if (std::strcmp(key, "Escape") == 0) return Key::escape;
  if (std::strcmp(key, "w") == 0 || std::strcmp(key, "W") == 0) return Key::w;
  if (std::strcmp(key, "a") == 0 || std::strcmp(key, "A") == 0) return Key::a;
  if (std::strcmp(key, "s") == 0 || std::strcmp(key, "S") == 0) return Key::s;
  if (std::strcmp(key, "d") == 0 || std::strcmp(key, "D") == 0) return Key::d;
  if (std::strcmp(key, "x") == 0 || std::strcmp(key, "X") == 0) return Key::x;
  return Key::other;
}

// clang-format off
EM_JS(void, felt_web_graphics_failed, (), {
  if (typeof Module.feltGraphicsFailed === "function") Module.feltGraphicsFailed();
});
// clang-format on

class WebPlatform final : public Platform {
 public:
  explicit WebPlatform(Application::Impl& app) : app_(app) {}

  ~WebPlatform() override {
    emscripten_html5_remove_all_event_listeners();
    if (context_) emscripten_webgl_destroy_context(context_);
  }

  bool open(const AppConfig& config) override {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
      warnf("app", "no WebGL 2 context on the page's canvas; running headless");
      context_ = 0;
      return false;
    }
    emscripten_webgl_make_context_current(context_);
    update_sizes();

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebPlatform::on_touch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebPlatform::on_touch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebPlatform::on_touch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebPlatform::on_touch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebPlatform::on_mouse);
    // Moves and the release are taken from the whole window, so a drag that leaves the canvas
    // still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::on_mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::on_key);
    // Answering the loss (preventDefault) is what asks the browser to give the context back.
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, &WebPlatform::on_context_lost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, &WebPlatform::on_context_restored);
    (void)config;
    return true;
  }

  // Sizes are read every frame: rotation, the address bar sliding away and page zoom (which
  // changes devicePixelRatio) do not all raise a resize event in every browser. The context is
  // looked at too: its loss is known at once, before the browser's event arrives.
  void poll_events() override {
    check_context();
    update_sizes();
  }

  void present() override {}  // the browser shows the canvas when the animation frame ends

  void set_window_size(int, int) override {}  // the page's layout decides the canvas size

  bool set_fullscreen(bool on) override {
    EMSCRIPTEN_RESULT r = on ? emscripten_request_fullscreen(kCanvas, EM_TRUE) : emscripten_exit_fullscreen();
    return r == EMSCRIPTEN_RESULT_SUCCESS || r == EMSCRIPTEN_RESULT_DEFERRED;
  }

  void run_loop(const std::function<bool()>& iteration, double frame_interval, bool) override {
    iteration_ = iteration;
    interval_ms_ = frame_interval * 1000;
    last_ms_ = emscripten_get_now();
    // The browser calls animation_frame at the display's rate; steps keep to the frame
    // interval of game time. This never returns: the page owns the loop from here on.
    emscripten_set_main_loop_arg(&WebPlatform::animation_frame, this, 0, EM_TRUE);
  }

 private:
  static void animation_frame(void* self) { static_cast<WebPlatform*>(self)->advance(); }

  void advance() {
    const double now = emscripten_get_now();
    behind_ms_ += std::min(now - last_ms_, kMaxCatchUpMs);
    last_ms_ = now;
    const int steps = std::min(kMaxStepsPerFrame, static_cast<int>(behind_ms_ / interval_ms_));
    for (int i = 0; i < steps; ++i) {
      behind_ms_ -= interval_ms_;
      app_.draw_step = i == steps - 1;  // only the last step of a catch-up is seen
      const bool go_on = iteration_();
      app_.draw_step = true;
      if (!go_on) {
        emscripten_cancel_main_loop();
        return;
      }
    }
    if (behind_ms_ >= interval_ms_) behind_ms_ = 0;
  }

  void update_sizes() {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(css_w)));
    const int h = std::max(1, static_cast<int>(std::lround(css_h)));
    const int pw = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
    if (pw != pix_w_ || ph != pix_h_) {
      emscripten_set_canvas_element_size(kCanvas, pw, ph);
      pix_w_ = pw;
      pix_h_ = ph;
    }
    if (w != app_.win_w || h != app_.win_h || pw != app_.pix_w || ph != app_.pix_h)
      app_.resized(w, h, pw, ph);
  }

  static EM_BOOL on_context_lost(int, const void*, void* data) {
    static_cast<WebPlatform*>(data)->check_context();
    return EM_TRUE;
  }

  static EM_BOOL on_context_restored(int, const void*, void* data) {
    static_cast<WebPlatform*>(data)->check_context();
    return EM_TRUE;
  }

  void check_context() {
    if (!context_ || !Application::exists()) return;
    const bool lost = emscripten_is_webgl_context_lost(context_);
    if (lost == lost_) return;
    lost_ = lost;
    Application& app = Application::instance();
    if (lost) {
      app.lose_graphics();
      return;
    }
    emscripten_webgl_make_context_current(context_);
    if (!app.recreate_graphics()) felt_web_graphics_failed();
  }

  Vec2 logical(long x, long y) const { return {static_cast<float>(x), static_cast<float>(app_.win_h - y)}; }

  static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* self = static_cast<WebPlatform*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      self->touch_point(type, t);
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events over the game
  }

  // Like the desktop: the first finger down is followed until it lifts; others are ignored.
  void touch_point(int type, const EmscriptenTouchPoint& t) {
    const Vec2 p = logical(t.targetX, t.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (touch_active_) return;
      touch_active_ = true;
      finger_is_mouse_ = false;
      finger_ = t.identifier;
      app_.touch(TouchPhase::began, p, 1);
    } else if (touch_active_ && !finger_is_mouse_ && t.identifier == finger_) {
      // A cancelled touch (the system took the gesture) ends where it was last seen, so no
      // drag is left hanging.
      const bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      if (ends) touch_active_ = false;
      app_.touch(ends ? TouchPhase::ended : TouchPhase::moved, p, 1);
    }
  }

  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* self = static_cast<WebPlatform*>(data);
    const Vec2 p = self->logical(e->clientX, e->clientY);
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0 || self->touch_active_) return EM_FALSE;
        self->touch_active_ = true;
        self->finger_is_mouse_ = true;
        self->app_.touch(TouchPhase::began, p, 0);
        return EM_TRUE;
      case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (!self->touch_active_ || !self->finger_is_mouse_) return EM_FALSE;
        self->app_.touch(TouchPhase::moved, p, 0);
        return EM_TRUE;
      case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button != 0 || !self->touch_active_ || !self->finger_is_mouse_) return EM_FALSE;
        self->touch_active_ = false;
        self->app_.touch(TouchPhase::ended, p, 0);
        return EM_TRUE;
      default:
        return EM_FALSE;
    }
  }

  static EM_BOOL on_key(int, const EmscriptenKeyboardEvent* e, void* data) {
    const Key k = key_of(e->key);
    if (k == Key::other) return EM_FALSE;  // the browser's own keys keep working
    static_cast<WebPlatform*>(data)->app_.key(k, e->repeat != 0);
    return EM_TRUE;
  }

  Application::Impl& app_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  bool lost_ = false;
  int pix_w_ = 0, pix_h_ = 0;
  std::function<bool()> iteration_;
  double interval_ms_ = 20;
  double last_ms_ = 0;
  double behind_ms_ = 0;
  bool touch_active_ = false;
  long finger_ = 0;
  bool finger_is_mouse_ = false;
};

}  // namespace

std::unique_ptr<Platform> create_platform(Application::Impl& app) {
  return std::make_unique<WebPlatform>(app);
}

void run_without_window(const std::function<bool()>& iteration, double frame_interval) {
  static std::function<bool()> loop;
  loop = iteration;
  emscripten_set_main_loop(
      [] {
        if (!loop()) emscripten_cancel_main_loop();
      },
      static_cast<int>(std::lround(1 / frame_interval)), EM_TRUE);
}

}  // namespace engine::detail
