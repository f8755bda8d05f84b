// The rendering backend interface: GL (render/gl) or null (render/null, headless). The renderer
// above it traverses the scene and batches; a device only uploads and issues draw calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/Image.h"
#include "engine/Types.h"
#include "render/Math.h"

namespace engine::detail {

struct Vertex2D {
  float x, y, u, v;
  uint8_t r, g, b, a;  // premultiplied
};

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

// Stencil state of a 2D draw: when write_bit is set the geometry only writes that bit (colour
// off); otherwise it passes where (stencil & mask) == ref.
struct StencilState {
  uint8_t write_bit = 0;
  uint8_t mask = 0;
  uint8_t ref = 0;
  bool operator==(const StencilState&) const = default;
};

struct LightState {
  bool lit = false;
  Vec3 direction{0, 0, -1};
  Color4F color;
  float ambient = 0.38f;
  float specular = 0.4f;
  float shininess = 40;
  bool operator==(const LightState&) const = default;
};

struct MeshDraw {
  uint32_t mesh = 0;
  uint32_t index_count = 0;
  uint32_t texture = 0;
  Mat4 mvp;
  std::array<float, 9> normal_matrix;
  float opacity = 1;
  LightState light;
  bool in_2d_order = false;
  bool mirrored = false;  // the transform flips handedness, so the winding of front faces too
  StencilState stencil;
  bool scissored = false;  // drawn only inside scissor (view units)
  Rect scissor;
  // The mesh is a UV sphere of radius 1 about its origin, placed without stretching: a device
  // may draw it as an exact sphere from model (view space) and projection.
  bool sphere = false;
  Mat4 model;
  Mat4 projection;
};

class Device {
 public:
  virtual ~Device() = default;
  virtual bool is_headless() const = 0;

  virtual uint32_t create_texture(int w, int h, const uint8_t* premultiplied_rgba, bool smooth) = 0;
  virtual void update_texture(uint32_t tex, int x, int y, int w, int h, const uint8_t* rgba) = 0;
  virtual void set_texture_smooth(uint32_t tex, bool smooth) = 0;
  virtual void destroy_texture(uint32_t tex) = 0;
  virtual uint32_t create_mesh(const MeshVertex* v, size_t n, const uint32_t* idx, size_t ni) = 0;
  virtual void destroy_mesh(uint32_t mesh) = 0;

  // Logical size for the projection, pixel size for the viewport. clear_colour false: the frame's
  // first pictures cover the whole view, so only depth and stencil need clearing.
  virtual void begin_frame(float logical_w, float logical_h, int pixel_w, int pixel_h, Color4F clear,
                           bool clear_colour) = 0;
  virtual void upload_vertices(const Vertex2D* v, size_t n, const uint32_t* idx, size_t ni) = 0;
  virtual void begin_pass() = 0;  // a fresh depth buffer
  virtual void clear_stencil_bit(uint8_t bit) = 0;
  // Later draws only touch the pixels whose centres lie inside the rectangle (view units), as a
  // rectangular stencil would; clears are never limited by it.
  virtual void set_scissor(bool on, const Rect& rect) = 0;
  // blend false: the triangles cover what lies below (opaque texture and colours).
  virtual void draw_triangles(uint32_t texture, uint32_t first_index, uint32_t count, const StencilState& s,
                              float alpha_threshold, bool blend = true) = 0;
  virtual void draw_mesh(const MeshDraw& m) = 0;
  // Models that differ only in transform, opacity and texture, in one call where the device can:
  // one mesh, one light, stencil, winding and order for all (the renderer groups them so).
  virtual void draw_mesh_instances(std::span<const MeshDraw> draws) {
    for (const MeshDraw& m : draws) draw_mesh(m);
  }
  virtual bool read_pixels(Image& out) = 0;
  // Waits until the frame's drawing is done (a software rasteriser may otherwise draw it later).
  virtual void finish() {}
  virtual void end_frame() = 0;
  // The context went away with every object in it (a browser took it from the page): forget the
  // handles, so that destroying the device deletes nothing in the context that comes back.
  virtual void abandon() {}

  int draw_calls() const { return draw_calls_; }
  void reset_draw_calls() { draw_calls_ = 0; }

 protected:
  int draw_calls_ = 0;
};

// The device of the running application (null before create and after destroy) and a number
// that changes with every new device, so objects know when their handles went stale.
Device* current_device();
uint64_t device_generation();
void set_current_device(Device* device);

std::unique_ptr<Device> create_null_device();
// Needs a current GL ES 3 context; null when the shaders do not build.
// samples > 1: frames are drawn multisampled where the context allows it.
// software_too: also when the context is a software rasteriser.
std::unique_ptr<Device> create_gl_device(int samples = 0, bool software_too = false);

}  // namespace engine::detail
