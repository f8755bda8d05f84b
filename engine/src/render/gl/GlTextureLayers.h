// Copies of 2D textures as layers of texture arrays, one array per size and filter, so that
// models with different textures can be drawn in one instanced call. The copies are made on the
// device from the textures themselves (their pixels need not be kept), on first use, and made
// again after the texture changes. An array holds what recent frames used: when it is full, a
// layer not used in this frame is taken over, and only when every layer is in use does the array
// grow.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::detail {

class GlTextureLayers {
 public:
  struct Slot {
    GLuint array = 0;  // 0: the texture has no layer (unknown texture, or no room)
    int layer = 0;
  };

  GlTextureLayers() = default;
  GlTextureLayers(const GlTextureLayers&) = delete;
  GlTextureLayers& operator=(const GlTextureLayers&) = delete;
  ~GlTextureLayers();

  // Mirrors of the device's texture calls.
  void on_create(GLuint tex, int w, int h, bool smooth);
  void on_update(GLuint tex);
  void on_set_smooth(GLuint tex, bool smooth);
  void on_destroy(GLuint tex);

  // The context went away with the arrays: forget them without deleting anything.
  void abandon();

  // Frames number the uses: a layer used in the current frame is never taken over.
  void begin_frame() { ++frame_; }

  // The layer that holds a copy of tex, copying it there first when needed. read_target is the
  // framebuffer to read from again afterwards (copies go through a framebuffer of their own).
  // A slot handed out stays valid for the rest of the frame.
  Slot slot(GLuint tex, GLuint read_target);

  // A handed-out slot of an array that had to grow is no longer valid: the caller asks again
  // for every texture of its draw when this number changed.
  uint64_t generation() const { return generation_; }

 private:
  struct Info {
    int w = 0, h = 0;
    bool smooth = true;
    int array = -1;  // index into arrays_
    int layer = -1;
  };
  struct Array {
    GLuint tex = 0;
    int w = 0, h = 0;
    bool smooth = true;
    std::vector<GLuint> holder;  // per layer: the texture copied there, 0 when free
    std::vector<uint64_t> used;  // per layer: the frame that last drew it
  };

  void release(Info& info);
  int array_for(const Info& info);
  bool grow(Array& a, GLuint read_target);
  bool copy(GLuint tex, const Array& a, int layer, GLuint read_target);

  std::unordered_map<GLuint, Info> textures_;
  std::vector<Array> arrays_;
  GLuint copy_fbo_ = 0;
  int max_layers_ = 0;
  uint64_t frame_ = 1;
  uint64_t generation_ = 0;
};

}  // namespace engine::detail
