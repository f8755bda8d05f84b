#include "engine/Texture.h"

#include "core/ResourceFiles.h"
#include "image/OpaqueRegion.h"
#include "render/Device.h"

namespace engine {

std::shared_ptr<Texture> Texture::create(Image image, std::string key) {
  return std::make_shared<Texture>(std::move(image), std::move(key));
}

namespace {

// False when some pixel lets the background through.
bool premultiply(std::vector<uint8_t>& rgba) {
  bool opaque = true;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    if (a == 255) continue;
    opaque = false;
    for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<uint8_t>((rgba[i + k] * a + 127) / 255);
  }
  return opaque;
}

}  // namespace

Texture::Texture(Image image, std::string key)
    : width_(image.width), height_(image.height), key_(std::move(key)), pixels_(std::move(image.rgba)) {
  opaque_ = premultiply(pixels_);
  opaque_region_ = opaque_ ? Rect{0, 0, 1, 1} : detail::opaque_region(pixels_.data(), width_, height_);
}

Texture::~Texture() {
  if (handle_ && device_generation_ == detail::device_generation() && detail::current_device())
    detail::current_device()->destroy_texture(handle_);
}

void Texture::set_smooth(bool smooth) {
  if (smooth == smooth_) return;
  smooth_ = smooth;
  dirty_filter_ = true;
}

uint32_t Texture::device_handle() {
  detail::Device* dev = detail::current_device();
  if (!dev) return 0;
  if (handle_ && device_generation_ == detail::device_generation()) {
    if (dirty_filter_) dev->set_texture_smooth(handle_, smooth_);
    dirty_filter_ = false;
    return handle_;
  }
  if (width_ <= 0 || height_ <= 0) return 0;
  // Pixels that already went to an earlier device come again from the source; without one the
  // texture shows nothing.
  if (pixels_.empty() && source_) {
    Image again = source_();
    if (again.width == width_ && again.height == height_ && !again.rgba.empty()) {
      pixels_ = std::move(again.rgba);
      premultiply(pixels_);
    } else {
      detail::warnf("texture", "%s cannot be loaded again for the new graphics device", key_.c_str());
      source_ = nullptr;
    }
  }
  if (pixels_.empty()) return 0;
  handle_ = dev->create_texture(width_, height_, pixels_.data(), smooth_);
  device_generation_ = detail::device_generation();
  dirty_filter_ = false;
  // A device that could not take it (a context lost on the way) leaves the pixels for the next.
  if (!handle_) return 0;
  // The engine's own textures (keys in angle brackets: glyph pages, the white texture) keep their
  // pixels for partial updates; a texture with a source or none of its own (its owner makes it
  // again) frees them; one with a key but no source keeps them for a later device.
  if (source_ || key_.empty()) {
    pixels_.clear();
    pixels_.shrink_to_fit();
  }
  return handle_;
}

void Texture::update_region(int x, int y, int w, int h, const uint8_t* rgba) {
  opaque_ = false;  // written by the engine itself (glyphs): assume it lets the background through
  opaque_region_ = {};
  if (!pixels_.empty()) {
    for (int row = 0; row < h; ++row) {
      std::copy(rgba + static_cast<size_t>(row) * w * 4, rgba + static_cast<size_t>(row + 1) * w * 4,
                pixels_.begin() + (static_cast<size_t>(y + row) * width_ + x) * 4);
    }
  }
  detail::Device* dev = detail::current_device();
  if (dev && handle_ && device_generation_ == detail::device_generation())
    dev->update_texture(handle_, x, y, w, h, rgba);
}

}  // namespace engine
