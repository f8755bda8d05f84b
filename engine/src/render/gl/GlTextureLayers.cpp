/*
 * Keeps copies of 2D textures as layers of array textures that match them in size and filter.
 * slot() does the work: it finds or makes the array, picks a free or stale layer, grows the array
 * when it must, and copies the texture in through a framebuffer of its own. The on_* calls keep
 * the table of textures current and free layers, so a changed texture is copied again at its next
 * slot() call. An array's holder entry and the Info's array and layer mirror each other and have
 * to change together.
 */
#include "render/gl/GlTextureLayers.h"

#include <algorithm>

#include "core/ResourceFiles.h"

namespace engine::detail {

namespace {

constexpr int kFirstLayers = 8;

void set_array_params(bool smooth) {
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint new_array(int w, int h, int layers, bool smooth) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D_ARRAY, t);
  glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, GL_RGBA8, w, h, layers);
  set_array_params(smooth);
  // A size or layer count the driver refuses shows only as a GL error; it becomes name 0 here,
  // which both callers take as no array.
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &t);
    return 0;
  }
  return t;
}

}  // namespace

GlTextureLayers::~GlTextureLayers() {
  for (Array& a : arrays_)
    if (a.tex) glDeleteTextures(1, &a.tex);
  if (copy_fbo_) glDeleteFramebuffers(1, &copy_fbo_);
}

void GlTextureLayers::abandon() {
  // With the names dropped, the destructor has nothing left to delete. Textures must be announced
  // again through on_create() before slot() knows them.
  textures_.clear();
  arrays_.clear();
  copy_fbo_ = 0;
}

void GlTextureLayers::on_create(GLuint tex, int w, int h, bool smooth) {
  on_destroy(tex);  // a name the driver hands out again
  Info info;
  info.w = w;
  info.h = h;
  info.smooth = smooth;
  textures_[tex] = info;
}

void GlTextureLayers::on_update(GLuint tex) {
  auto it = textures_.find(tex);
  // Only the link to the layer is cut; the texture stays known, and its next slot() call makes a
  // fresh copy.
  if (it != textures_.end()) release(it->second);
}

void GlTextureLayers::on_set_smooth(GLuint tex, bool smooth) {
  auto it = textures_.find(tex);
  if (it == textures_.end() || it->second.smooth == smooth) return;
  // The filter is set on the whole array, so a texture that changes it has to move to another
  // array.
  release(it->second);
  it->second.smooth = smooth;
}

void GlTextureLayers::on_destroy(GLuint tex) {
  auto it = textures_.find(tex);
  if (it == textures_.end()) return;
  release(it->second);
  textures_.erase(it);
}

void GlTextureLayers::release(Info& info) {
  if (info.array >= 0) arrays_[info.array].holder[info.layer] = 0;
  info.array = info.layer = -1;
}

GlTextureLayers::Slot GlTextureLayers::slot(GLuint tex, GLuint read_target) {
  auto it = textures_.find(tex);
  if (it == textures_.end()) return {};
  if (it->second.array < 0) {
    // This may append to arrays_ and move its elements, so the reference to the array is taken
    // only afterwards.
    const int ai = array_for(it->second);
    if (ai < 0) return {};
    Array& a = arrays_[ai];
    // A free layer, else the one whose last use lies furthest back (never one of this frame).
    int layer = -1;
    for (size_t i = 0; i < a.holder.size(); ++i) {
      if (a.holder[i] == 0) {
        layer = static_cast<int>(i);
        break;
      }
      if (a.used[i] < frame_ && (layer < 0 || a.used[i] < a.used[layer])) layer = static_cast<int>(i);
    }
    if (layer < 0) {
      // One past the old end, which exists once grow() has added at least one layer.
      layer = static_cast<int>(a.holder.size());
      if (!grow(a, read_target)) return {};
    }
    // The texture losing its layer is unlinked first, so that it does not go on pointing at
    // another texture's pixels.
    if (auto held = textures_.find(a.holder[layer]); a.holder[layer] != 0 && held != textures_.end())
      release(held->second);
    if (!copy(tex, a, layer, read_target)) return {};
    a.holder[layer] = tex;
    it->second.array = ai;
    it->second.layer = layer;
  }
  Array& a = arrays_[it->second.array];
  a.used[it->second.layer] = frame_;
  return {a.tex, it->second.layer};
}

int GlTextureLayers::array_for(const Info& info) {
  for (size_t i = 0; i < arrays_.size(); ++i)
    if (arrays_[i].w == info.w && arrays_[i].h == info.h && arrays_[i].smooth == info.smooth)
      return arrays_[i].tex ? static_cast<int>(i) : -1;
  if (max_layers_ == 0) {
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &max_layers_);
    max_layers_ = std::max(max_layers_, 1);
  }
  Array a;
  a.w = info.w;
  a.h = info.h;
  a.smooth = info.smooth;
  const int layers = std::min(kFirstLayers, max_layers_);
  a.tex = new_array(a.w, a.h, layers, a.smooth);
  if (!a.tex) {
    detail::warnf("render", "no texture array of %d x %d: models of that texture size are drawn one by one",
                  a.w, a.h);
    a.holder.clear();
  } else {
    a.holder.assign(layers, 0);
    a.used.assign(layers, 0);
  }
  // A failed array is stored too, with tex 0: later requests for that size and filter get -1
  // without another attempt or log line.
  arrays_.push_back(std::move(a));
  return arrays_.back().tex ? static_cast<int>(arrays_.size() - 1) : -1;
}

bool GlTextureLayers::grow(Array& a, GLuint read_target) {
  const int old_layers = static_cast<int>(a.holder.size());
  // Doubling stops at the device's limit: with a limit of 20 the sizes run 8, 16, 20, and the next
  // call returns false.
  const int layers = std::min(old_layers * 2, max_layers_);
  if (layers <= old_layers) return false;
  const GLuint bigger = new_array(a.w, a.h, layers, a.smooth);
  if (!bigger) return false;
  // The layers keep their numbers, so only the array's name changes for those who hold one.
  if (!copy_fbo_) glGenFramebuffers(1, &copy_fbo_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, copy_fbo_);
  for (int i = 0; i < old_layers; ++i) {
    if (a.holder[i] == 0) continue;
    glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, a.tex, 0, i);
    // The destination is the bigger array, which new_array() left bound.
    glCopyTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, 0, 0, a.w, a.h);
  }
  glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, 0, 0, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read_target);
  glDeleteTextures(1, &a.tex);
  a.tex = bigger;
  a.holder.resize(layers, 0);
  a.used.resize(layers, 0);
  ++generation_;
  return true;
}

bool GlTextureLayers::copy(GLuint tex, const Array& a, int layer, GLuint read_target) {
  if (!copy_fbo_) glGenFramebuffers(1, &copy_fbo_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, copy_fbo_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  const bool ok = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    glBindTexture(GL_TEXTURE_2D_ARRAY, a.tex);
    glCopyTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, 0, 0, a.w, a.h);
  }
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read_target);
  return ok && glGetError() == GL_NO_ERROR;
}

}  // namespace engine::detail
