// A texture: an image handed to the renderer. The pixels are uploaded on first use by whichever
// backend runs (GL, or the null backend in headless mode, which only records the size).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Types.h"

namespace engine {

class Texture {
 public:
  // Takes the pixels; they are premultiplied by alpha on the way in (drawing blends premultiplied).
  static std::shared_ptr<Texture> create(Image image, std::string key = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // The path or key the texture was made from (empty for anonymous textures).
  const std::string& key() const { return key_; }
  // Smooth (linear) filtering is the default; nearest is for pixel-exact tests and pixel art.
  void set_smooth(bool smooth);
  bool is_smooth() const { return smooth_; }
  // No pixel lets anything through: drawn at full opacity it needs no blending.
  bool is_opaque() const { return opaque_; }
  // The largest rectangle of opaque texels in texture coordinates (0..1, v down the rows), which
  // smooth sampling inside reads alone; empty when there is none. The renderer skips what a
  // picture hides there.
  const Rect& opaque_region() const { return opaque_region_; }

  // Where the pixels can be had again once they went to a device: a device that is made anew
  // (a browser gives back a lost graphics context) needs them once more. A texture with a source
  // frees its pixels after the upload; one with a key but none keeps them; an anonymous one
  // frees them, and its owner makes it again (see device_generation()).
  using Source = std::function<Image()>;
  void set_source(Source source) { source_ = std::move(source); }

  // Engine internals: the backend handle, uploading the pixels when needed, and partial updates
  // for textures the engine writes itself (glyph atlases).
  uint32_t device_handle();
  void update_region(int x, int y, int w, int h, const uint8_t* premultiplied_rgba);

  explicit Texture(Image image, std::string key);

 private:
  int width_ = 0;
  int height_ = 0;
  std::string key_;
  std::vector<uint8_t> pixels_;  // kept until uploaded
  Source source_;
  uint32_t handle_ = 0;
  uint64_t device_generation_ = 0;
  bool smooth_ = true;
  bool dirty_filter_ = false;
  bool opaque_ = true;
  Rect opaque_region_;
};

}  // namespace engine
