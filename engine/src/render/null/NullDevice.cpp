// The headless backend: accepts everything, draws nothing, counts draw calls like the GL one.
#include "render/Device.h"

namespace engine::detail {

namespace {

class NullDevice final : public Device {
 public:
  bool is_headless() const override { return true; }
  // Textures and meshes take their ids from one counter that is raised before use, so the first id
  // is 1 and a texture and a mesh do not get the same number while it has not wrapped.
  uint32_t create_texture(int, int, const uint8_t*, bool) override { return ++next_; }
  void update_texture(uint32_t, int, int, int, int, const uint8_t*) override {}
  void set_texture_smooth(uint32_t, bool) override {}
  void destroy_texture(uint32_t) override {}
  uint32_t create_mesh(const MeshVertex*, size_t, const uint32_t*, size_t) override { return ++next_; }
  void destroy_mesh(uint32_t) override {}
  void begin_frame(float, float, int, int, Color4F, bool) override {}
  void upload_vertices(const Vertex2D*, size_t, const uint32_t*, size_t) override {}
  void begin_pass() override {}
  void clear_stencil_bit(uint8_t) override {}
  void set_scissor(bool, const Rect&) override {}
  void draw_triangles(uint32_t, uint32_t, uint32_t count, const StencilState&, float, bool) override {
    if (count) ++draw_calls_;
  }
  void draw_mesh(const MeshDraw&) override { ++draw_calls_; }
  void draw_mesh_instances(std::span<const MeshDraw> draws) override {
    // A whole batch counts as one draw however many meshes it holds, and an empty batch as none.
    if (!draws.empty()) ++draw_calls_;
  }
  // There are no pixels to give: the image is left as it was.
  bool read_pixels(Image&) override { return false; }
  void end_frame() override {}

 private:
  uint32_t next_ = 0;
};

}  // namespace

std::unique_ptr<Device> create_null_device() {
  return std::make_unique<NullDevice>();
}

}  // namespace engine::detail
