// The OpenGL ES 3.0 backend (GLSL ES 3.00, so the same code can later run on WebGL 2).
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ResourceFiles.h"
#include "engine/io/Log.h"
#include "render/Device.h"
#include "render/gl/GlTextureLayers.h"

namespace engine::detail {

namespace {

const char* kSpriteVs = R"(#version 300 es
uniform mat4 u_proj;
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_proj * vec4(a_pos, 0.0, 1.0);
}
)";

// Two programs from one source: only masks that ignore their faint pixels discard fragments,
// which costs every other draw its early tests on a software rasteriser.
const char* kSpriteFs = R"(
precision mediump float;
uniform sampler2D u_tex;
uniform float u_alpha_threshold;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_color;
#ifdef CUT
  if (c.a <= u_alpha_threshold) discard;
#endif
  o_color = c;
}
)";

// One source for both mesh programs: the instanced one reads each model's transform, opacity
// and texture layer from per-instance attributes and samples the faces from a texture array.
const char* kMeshVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
#ifdef INSTANCED
layout(location = 3) in mat4 i_mvp;
layout(location = 7) in mat3 i_normal;
layout(location = 10) in vec2 i_opacity_layer;
flat out float v_opacity;
flat out float v_layer;
#else
uniform mat4 u_mvp;
uniform mat3 u_normal;
#endif
out vec2 v_uv;
out vec3 v_normal;
void main() {
  v_uv = a_uv;
#ifdef INSTANCED
  v_opacity = i_opacity_layer.x;
  v_layer = i_opacity_layer.y;
  v_normal = i_normal * a_normal;
  gl_Position = i_mvp * vec4(a_pos, 1.0);
#else
  v_normal = u_normal * a_normal;
  gl_Position = u_mvp * vec4(a_pos, 1.0);
#endif
}
)";

// Lambert diffuse over an ambient floor, plus a Blinn-Phong highlight for a viewer looking
// along -z (the projection is orthographic, so the view direction is the same everywhere).
const char* kMeshFs = R"(
precision mediump float;
#ifdef INSTANCED
uniform mediump sampler2DArray u_faces;
flat in float v_opacity;
flat in float v_layer;
#else
uniform sampler2D u_tex;
uniform float u_opacity;
#endif
uniform int u_lit;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform float u_ambient;
uniform float u_specular;
uniform float u_shininess;
in vec2 v_uv;
in vec3 v_normal;
out vec4 o_color;
void main() {
#ifdef INSTANCED
  vec4 t = texture(u_faces, vec3(v_uv, v_layer));
  float opacity = v_opacity;
#else
  vec4 t = texture(u_tex, v_uv);
  float opacity = u_opacity;
#endif
  vec3 rgb = t.rgb;
  if (u_lit == 1) {
    vec3 n = normalize(v_normal);
    vec3 l = normalize(-u_light_dir);
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));
    float highlight = u_specular * pow(max(dot(n, h), 0.0), u_shininess);
    rgb = t.rgb * u_light_color * (u_ambient + (1.0 - u_ambient) * diffuse) + u_light_color * highlight * t.a;
  }
  o_color = vec4(min(rgb, vec3(t.a)), t.a) * opacity;
}
)";

// A ball drawn as what it is: a square around it whose pixels find the point of the sphere they
// show, so a few hundred pixels cost the shading of a few hundred pixels, where a mesh's many tiny
// triangles each cost a whole block of them. The texture is looked up by longitude and latitude,
// as a UV sphere maps it; the light is the mesh programs' own.
const char* kSphereVs = R"(#version 300 es
uniform mat4 u_proj;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_centre_radius;
layout(location = 2) in mat3 i_inverse;
layout(location = 5) in vec2 i_opacity_layer;
out vec2 v_corner;
flat out mat3 v_inverse;
flat out float v_opacity;
flat out float v_layer;
void main() {
  v_corner = a_corner;
  v_inverse = i_inverse;
  v_opacity = i_opacity_layer.x;
  v_layer = i_opacity_layer.y;
  float r = i_centre_radius.w;
  gl_Position = u_proj * vec4(i_centre_radius.xyz + vec3(a_corner * r, r), 1.0);
}
)";

const char* kSphereFs = R"(#version 300 es
precision highp float;
uniform highp sampler2DArray u_faces;
uniform int u_lit;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform float u_ambient;
uniform float u_specular;
uniform float u_shininess;
in vec2 v_corner;
flat in mat3 v_inverse;
flat in float v_opacity;
flat in float v_layer;
out vec4 o_color;
const float PI = 3.14159265358979;
void main() {
  float r2 = dot(v_corner, v_corner);
  if (r2 > 1.0) discard;
  vec3 n = vec3(v_corner, sqrt(1.0 - r2));
  vec3 o = normalize(v_inverse * n);
  vec2 uv = vec2(atan(o.x, o.z) / (2.0 * PI) + 0.5, 0.5 - asin(clamp(o.y, -1.0, 1.0)) / PI);
  vec4 t = texture(u_faces, vec3(uv, v_layer));
  vec3 rgb = t.rgb;
  if (u_lit == 1) {
    vec3 l = normalize(-u_light_dir);
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));
    float highlight = u_specular * pow(max(dot(n, h), 0.0), u_shininess);
    rgb = t.rgb * u_light_color * (u_ambient + (1.0 - u_ambient) * diffuse) + u_light_color * highlight * t.a;
  }
  o_color = vec4(min(rgb, vec3(t.a)), t.a) * v_opacity;
}
)";

std::string shader_source(const char* body, const char* define = nullptr) {
  return std::string("#version 300 es\n") + (define ? std::string("#define ") + define + " 1\n" : "") + body;
}

GLuint compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    detail::warnf("render", "shader does not compile: %s", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vs, const char* fs) {
  GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    detail::warnf("render", "shaders do not link: %s", log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

bool is_software_renderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  const std::string r(name);
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (r.find(soft) != std::string::npos) return true;
  return false;
}

class GlDevice final : public Device {
 public:
  explicit GlDevice(int samples) : samples_(samples) {}

  bool init() {
    sprite_.id = link(kSpriteVs, shader_source(kSpriteFs).c_str());
    sprite_cut_.id = link(kSpriteVs, shader_source(kSpriteFs, "CUT").c_str());
    mesh_ = link(shader_source(kMeshVs).c_str(), shader_source(kMeshFs).c_str());
    if (!sprite_.id || !sprite_cut_.id || !mesh_) return false;
    for (SpriteProgram* p : {&sprite_, &sprite_cut_}) {
      p->proj = glGetUniformLocation(p->id, "u_proj");
      p->threshold = glGetUniformLocation(p->id, "u_alpha_threshold");
      glUseProgram(p->id);
      glUniform1i(glGetUniformLocation(p->id, "u_tex"), 0);
    }
    glUseProgram(mesh_);
    glUniform1i(glGetUniformLocation(mesh_, "u_tex"), 0);
    mesh_u_ = mesh_uniforms(mesh_);
    // Without the instanced program models still draw, one call each.
    instanced_ =
        link(shader_source(kMeshVs, "INSTANCED").c_str(), shader_source(kMeshFs, "INSTANCED").c_str());
    if (instanced_) {
      glUseProgram(instanced_);
      glUniform1i(glGetUniformLocation(instanced_, "u_faces"), kFacesUnit);
      instanced_u_ = mesh_uniforms(instanced_);
    } else {
      engine::log_info("gl", "no instanced models");
    }
    glGenBuffers(1, &instance_vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Instance) * 16, nullptr, GL_STREAM_DRAW);
    init_spheres();

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, r)));
    glBindVertexArray(0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return glGetError() == GL_NO_ERROR;
  }

  ~GlDevice() override {
    drop_multisample_target();
    for (auto& [id, m] : meshes_) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &instance_vbo_);
    if (sphere_vao_) glDeleteVertexArrays(1, &sphere_vao_);
    if (sphere_vbo_) glDeleteBuffers(1, &sphere_vbo_);
    if (sphere_instance_vbo_) glDeleteBuffers(1, &sphere_instance_vbo_);
    if (sphere_) glDeleteProgram(sphere_);
    glDeleteProgram(sprite_.id);
    glDeleteProgram(sprite_cut_.id);
    glDeleteProgram(mesh_);
    if (instanced_) glDeleteProgram(instanced_);
  }

  bool is_headless() const override { return false; }

  void abandon() override {
    meshes_.clear();
    vbo_ = ibo_ = vao_ = 0;
    sprite_.id = sprite_cut_.id = mesh_ = instanced_ = sphere_ = 0;
    instance_vbo_ = sphere_vao_ = sphere_vbo_ = sphere_instance_vbo_ = 0;
    layers_.abandon();
    msaa_fbo_ = resolve_fbo_ = resolve_rb_ = 0;
    msaa_rb_[0] = msaa_rb_[1] = 0;
    msaa_w_ = msaa_h_ = 0;
  }

  uint32_t create_texture(int w, int h, const uint8_t* rgba, bool smooth) override {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    set_filter(smooth);
    bound_texture_ = t;
    if (t) layers_.on_create(t, w, h, smooth);
    return t;
  }

  void update_texture(uint32_t tex, int x, int y, int w, int h, const uint8_t* rgba) override {
    glBindTexture(GL_TEXTURE_2D, tex);
    bound_texture_ = tex;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    layers_.on_update(tex);
  }

  void set_texture_smooth(uint32_t tex, bool smooth) override {
    glBindTexture(GL_TEXTURE_2D, tex);
    bound_texture_ = tex;
    set_filter(smooth);
    layers_.on_set_smooth(tex, smooth);
  }

  void destroy_texture(uint32_t tex) override {
    GLuint t = tex;
    glDeleteTextures(1, &t);
    if (bound_texture_ == tex) bound_texture_ = 0;
    layers_.on_destroy(tex);
  }

  uint32_t create_mesh(const MeshVertex* v, size_t n, const uint32_t* idx, size_t ni) override {
    GlMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(MeshVertex)), v, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ni * sizeof(uint32_t)), idx,
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, u)));
    // Per model: its transform (4 columns), normal matrix (3 columns), opacity and layer.
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    for (GLuint col = 0; col < 4; ++col)
      instance_attribute(3 + col, 4, offsetof(Instance, mvp) + col * 4 * sizeof(float));
    for (GLuint col = 0; col < 3; ++col)
      instance_attribute(7 + col, 3, offsetof(Instance, normal) + col * 3 * sizeof(float));
    instance_attribute(10, 2, offsetof(Instance, opacity));
    glBindVertexArray(0);
    const uint32_t id = ++next_mesh_;
    meshes_[id] = m;
    return id;
  }

  void destroy_mesh(uint32_t mesh) override {
    auto it = meshes_.find(mesh);
    if (it == meshes_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
  }

  void begin_frame(float logical_w, float logical_h, int pixel_w, int pixel_h, Color4F clear,
                   bool clear_colour) override {
    pixel_w_ = pixel_w;
    pixel_h_ = pixel_h;
    logical_w_ = logical_w > 0 ? logical_w : 1;
    logical_h_ = logical_h > 0 ? logical_h : 1;
    scissor_on_ = false;
    bind_multisample_target();
    proj_ = mat4_ortho(logical_w, logical_h, 1000);
    glViewport(0, 0, pixel_w, pixel_h);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
    glClearDepthf(1);
    glClearStencil(0);
    glClear((clear_colour ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    blend_ = true;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    stencil_ = {};
    program_ = 0;
    bound_texture_ = 0;
    sprite_cut_.threshold_value = -2;
    sprite_.proj_set = sprite_cut_.proj_set = false;
    depth_written_ = depth_stale_ = false;
    stencil_written_ = 0;
    glActiveTexture(GL_TEXTURE0);
    layers_.begin_frame();
  }

  void upload_vertices(const Vertex2D* v, size_t n, const uint32_t* idx, size_t ni) override {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex2D)), v, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ni * sizeof(uint32_t)), idx,
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
  }

  // Only models drawn in a pass's 3D order read the depth buffer, so it is cleared when the first
  // of them comes, and only when an earlier pass wrote to it: a full-screen clear costs a software
  // rasteriser about as much as drawing a picture over the whole window.
  void begin_pass() override { depth_stale_ = depth_written_; }

  void set_scissor(bool on, const Rect& r) override {
    scissor_on_ = on;
    if (!on) {
      glDisable(GL_SCISSOR_TEST);
      return;
    }
    // The pixels whose centres lie inside, as a stencil of that rectangle would pass them.
    const float sx = static_cast<float>(pixel_w_) / logical_w_,
                sy = static_cast<float>(pixel_h_) / logical_h_;
    auto first = [](float edge, float scale, int limit) {
      return std::clamp(static_cast<int>(std::ceil(edge * scale - 0.5f)), 0, limit);
    };
    const int x0 = first(r.min_x(), sx, pixel_w_), x1 = first(r.max_x(), sx, pixel_w_);
    const int y0 = first(r.min_y(), sy, pixel_h_), y1 = first(r.max_y(), sy, pixel_h_);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    glEnable(GL_SCISSOR_TEST);
  }

  // Clearing one bit rewrites every pixel of the depth and stencil buffer; a bit that no mask
  // wrote since the frame's clear is clear already.
  void clear_stencil_bit(uint8_t bit) override {
    if ((stencil_written_ & bit) == 0) return;
    stencil_written_ &= static_cast<uint8_t>(~bit);
    glStencilMask(bit);
    glClearStencil(0);
    clear(GL_STENCIL_BUFFER_BIT);
    stencil_.write_bit = 0xff;  // force the next draw to set its stencil state again
  }

  void draw_triangles(uint32_t texture, uint32_t first, uint32_t count, const StencilState& s,
                      float alpha_threshold, bool blend) override {
    if (count == 0) return;
    set_blend(blend);
    // A threshold below zero lets every pixel through: no need to test them.
    SpriteProgram& p = alpha_threshold >= 0 ? sprite_cut_ : sprite_;
    use_program(p.id);
    if (!p.proj_set) {
      glUniformMatrix4fv(p.proj, 1, GL_FALSE, proj_.data());
      p.proj_set = true;
    }
    if (&p == &sprite_cut_ && p.threshold_value != alpha_threshold) {
      glUniform1f(p.threshold, alpha_threshold);
      p.threshold_value = alpha_threshold;
    }
    bind_texture(texture);
    apply_stencil(s);
    stencil_written_ |= s.write_bit;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    ++draw_calls_;
  }

  void draw_mesh(const MeshDraw& d) override {
    if (d.sphere && sphere_)
      draw_mesh_instances({&d, 1});
    else
      draw_one_mesh(d);
  }

  void draw_mesh_instances(std::span<const MeshDraw> draws) override {
    if (draws.empty()) return;
    auto it = meshes_.find(draws.front().mesh);
    if (it == meshes_.end()) return;
    const bool spheres = draws.front().sphere && sphere_;
    if (!spheres && (!instanced_ || draws.size() == 1)) {
      for (const MeshDraw& d : draws) draw_one_mesh(d);
      return;
    }
    // Every model's layer first: making room may move an array, and a draw names one array.
    slots_.clear();
    const uint64_t generation = layers_.generation();
    for (const MeshDraw& d : draws) slots_.push_back(layers_.slot(d.texture, read_target()));
    if (layers_.generation() != generation)
      for (size_t i = 0; i < draws.size(); ++i) slots_[i] = layers_.slot(draws[i].texture, read_target());
    // Runs of models whose textures share one array go out together; a model without a layer
    // goes out alone, as a mesh.
    for (size_t begin = 0; begin < draws.size();) {
      size_t end = begin + 1;
      if (slots_[begin].array)
        while (end < draws.size() && slots_[end].array == slots_[begin].array) ++end;
      if (!slots_[begin].array)
        draw_one_mesh(draws[begin]);
      else if (spheres)
        draw_spheres(draws.subspan(begin, end - begin), slots_[begin].array, begin);
      else if (end - begin == 1)
        draw_one_mesh(draws[begin]);
      else
        draw_instanced(it->second, draws.subspan(begin, end - begin), slots_[begin].array, begin);
      begin = end;
    }
  }

  bool read_pixels(Image& out) override {
    resolve();
    out.width = pixel_w_;
    out.height = pixel_h_;
    out.rgba.assign(static_cast<size_t>(pixel_w_) * pixel_h_ * 4, 0);
    std::vector<uint8_t> rows(out.rgba.size());
    glReadPixels(0, 0, pixel_w_, pixel_h_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    if (glGetError() != GL_NO_ERROR) return false;
    const size_t stride = static_cast<size_t>(pixel_w_) * 4;
    for (int y = 0; y < pixel_h_; ++y)
      std::copy_n(rows.data() + static_cast<size_t>(pixel_h_ - 1 - y) * stride, stride,
                  out.rgba.data() + y * stride);
    return true;
  }

  void finish() override { glFinish(); }

  void end_frame() override {
    resolve();
    glBindVertexArray(0);
    sprite_.proj_set = sprite_cut_.proj_set = false;
  }

 private:
  struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
  };
  struct Instance {
    float mvp[16];
    float normal[9];
    float opacity;
    float layer;
  };
  struct MeshUniforms {
    GLint mvp = -1, normal = -1, opacity = -1, lit = -1, dir = -1, color = -1, ambient = -1, specular = -1,
          shininess = -1;
  };
  static constexpr GLint kFacesUnit = 1;

  static MeshUniforms mesh_uniforms(GLuint p) {
    MeshUniforms u;
    u.mvp = glGetUniformLocation(p, "u_mvp");
    u.normal = glGetUniformLocation(p, "u_normal");
    u.opacity = glGetUniformLocation(p, "u_opacity");
    u.lit = glGetUniformLocation(p, "u_lit");
    u.dir = glGetUniformLocation(p, "u_light_dir");
    u.color = glGetUniformLocation(p, "u_light_color");
    u.ambient = glGetUniformLocation(p, "u_ambient");
    u.specular = glGetUniformLocation(p, "u_specular");
    u.shininess = glGetUniformLocation(p, "u_shininess");
    return u;
  }

  static void instance_attribute(GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, 1);
  }

  // The framebuffer the frame reads from (copies into texture arrays borrow the read binding).
  GLuint read_target() const { return resolved_ ? 0 : msaa_fbo_; }

  // What every model of one draw shares: light, blending, stencil, culling and depth.
  void set_mesh_state(const MeshDraw& d, const MeshUniforms& u) {
    set_blend(true);
    glUniform1i(u.lit, d.light.lit ? 1 : 0);
    glUniform3f(u.dir, d.light.direction.x, d.light.direction.y, d.light.direction.z);
    glUniform3f(u.color, d.light.color.r, d.light.color.g, d.light.color.b);
    glUniform1f(u.ambient, d.light.ambient);
    glUniform1f(u.specular, d.light.specular);
    glUniform1f(u.shininess, d.light.shininess);
    apply_stencil(d.stencil);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(d.mirrored ? GL_CW : GL_CCW);
    if (d.in_2d_order) {
      // Among 2D content a convex model needs no depth buffer: back faces are culled.
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
      if (depth_stale_) clear(GL_DEPTH_BUFFER_BIT);
      depth_stale_ = false;
      depth_written_ = true;
    }
  }
  // Clears cover the whole target whatever box later draws keep to.
  void clear(GLbitfield what) {
    if (scissor_on_) glDisable(GL_SCISSOR_TEST);
    glClear(what);
    if (scissor_on_) glEnable(GL_SCISSOR_TEST);
  }
  bool scissor_on_ = false;
  uint8_t stencil_written_ = 0;  // bits masks wrote since the frame's clear
  float logical_w_ = 1, logical_h_ = 1;
  bool depth_written_ = false;  // since the frame's clear
  bool depth_stale_ = false;    // written by an earlier pass

  void draw_one_mesh(const MeshDraw& d) {
    auto it = meshes_.find(d.mesh);
    if (it == meshes_.end()) return;
    use_program(mesh_);
    glUniformMatrix4fv(mesh_u_.mvp, 1, GL_FALSE, d.mvp.data());
    glUniformMatrix3fv(mesh_u_.normal, 1, GL_FALSE, d.normal_matrix.data());
    glUniform1f(mesh_u_.opacity, d.opacity);
    bind_texture(d.texture);
    set_mesh_state(d, mesh_u_);
    glBindVertexArray(it->second.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.index_count), GL_UNSIGNED_INT, nullptr);
    ++draw_calls_;
  }

  struct SphereInstance {
    float centre_radius[4];
    float inverse[9];
    float opacity;
    float layer;
  };

  // Without the sphere program balls are drawn as their meshes.
  void init_spheres() {
    sphere_ = link(kSphereVs, kSphereFs);
    if (!sphere_) {
      engine::log_info("gl", "no sphere program: balls are drawn as meshes");
      return;
    }
    glUseProgram(sphere_);
    glUniform1i(glGetUniformLocation(sphere_, "u_faces"), kFacesUnit);
    sphere_u_ = mesh_uniforms(sphere_);
    sphere_proj_ = glGetUniformLocation(sphere_, "u_proj");
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &sphere_vao_);
    glGenBuffers(1, &sphere_vbo_);
    glGenBuffers(1, &sphere_instance_vbo_);
    glBindVertexArray(sphere_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sphere_vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, sphere_instance_vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(SphereInstance) * 16, nullptr, GL_STREAM_DRAW);
    auto attribute = [](GLuint location, GLint size, size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(SphereInstance),
                            reinterpret_cast<void*>(offset));
      glVertexAttribDivisor(location, 1);
    };
    attribute(1, 4, offsetof(SphereInstance, centre_radius));
    for (GLuint col = 0; col < 3; ++col)
      attribute(2 + col, 3, offsetof(SphereInstance, inverse) + col * 3 * sizeof(float));
    attribute(5, 2, offsetof(SphereInstance, opacity));
    glBindVertexArray(0);
  }

  // The sphere's centre and radius in view space, and the inverse of its turn and scale, which
  // takes a point of its surface back into the mesh's frame, where the texture lies.
  void draw_spheres(std::span<const MeshDraw> draws, GLuint array, size_t first_slot) {
    spheres_.resize(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      const MeshDraw& d = draws[i];
      SphereInstance& in = spheres_[i];
      in.centre_radius[0] = d.model[12];
      in.centre_radius[1] = d.model[13];
      in.centre_radius[2] = d.model[14];
      in.centre_radius[3] =
          std::sqrt(d.model[0] * d.model[0] + d.model[1] * d.model[1] + d.model[2] * d.model[2]);
      // The normal matrix is the inverse's transpose.
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) in.inverse[c * 3 + r] = d.normal_matrix[r * 3 + c];
      in.opacity = d.opacity;
      in.layer = static_cast<float>(slots_[first_slot + i].layer);
    }
    use_program(sphere_);
    glUniformMatrix4fv(sphere_proj_, 1, GL_FALSE, draws.front().projection.data());
    set_mesh_state(draws.front(), sphere_u_);
    glDisable(GL_CULL_FACE);  // the squares face the viewer whatever the model's handedness
    glBindBuffer(GL_ARRAY_BUFFER, sphere_instance_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spheres_.size() * sizeof(SphereInstance)),
                 spheres_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0 + kFacesUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(sphere_vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(draws.size()));
    ++draw_calls_;
  }

  GLuint sphere_ = 0, sphere_vao_ = 0, sphere_vbo_ = 0, sphere_instance_vbo_ = 0;
  GLint sphere_proj_ = -1;
  MeshUniforms sphere_u_;
  std::vector<SphereInstance> spheres_;

  // The models are drawn in their order, as one call each would draw them: instances are
  // rasterised in instance order.
  void draw_instanced(const GlMesh& mesh, std::span<const MeshDraw> draws, GLuint array, size_t first_slot) {
    instances_.resize(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      Instance& in = instances_[i];
      std::copy(draws[i].mvp.begin(), draws[i].mvp.end(), in.mvp);
      std::copy(draws[i].normal_matrix.begin(), draws[i].normal_matrix.end(), in.normal);
      in.opacity = draws[i].opacity;
      in.layer = static_cast<float>(slots_[first_slot + i].layer);
    }
    use_program(instanced_);
    set_mesh_state(draws.front(), instanced_u_);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0 + kFacesUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(draws.front().index_count), GL_UNSIGNED_INT,
                            nullptr, static_cast<GLsizei>(draws.size()));
    ++draw_calls_;
  }

  GLuint instanced_ = 0;
  MeshUniforms mesh_u_, instanced_u_;
  GLuint instance_vbo_ = 0;
  std::vector<Instance> instances_;
  std::vector<GlTextureLayers::Slot> slots_;
  GlTextureLayers layers_;

  // Blending reads what lies below every pixel; opaque layers (the wallpaper) skip it.
  void set_blend(bool on) {
    if (on == blend_) return;
    if (on)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    blend_ = on;
  }
  bool blend_ = true;

  // Smooth edges: the frame is drawn into a multisampled target of the drawable's size and
  // resolved into the window at its end. A context that cannot make one draws straight into the
  // window, with hard edges.
  void bind_multisample_target() {
    resolved_ = true;
    if (samples_ <= 1) return;
    if (!msaa_fbo_ || msaa_w_ != pixel_w_ || msaa_h_ != pixel_h_) {
      drop_multisample_target();
      GLint max_samples = 0;
      glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
      const GLsizei n = std::min<GLint>(samples_, max_samples);
      if (n <= 1) {
        engine::log_info("gl", "no multisampling");
        samples_ = 0;
        return;
      }
      glGenFramebuffers(1, &msaa_fbo_);
      glGenRenderbuffers(2, msaa_rb_);
      glBindRenderbuffer(GL_RENDERBUFFER, msaa_rb_[0]);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, pixel_w_, pixel_h_);
      glBindRenderbuffer(GL_RENDERBUFFER, msaa_rb_[1]);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, pixel_w_, pixel_h_);
      glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_rb_[0]);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaa_rb_[1]);
      bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      // Samples resolve only into a buffer of the same format, which the window's need not be:
      // they go through one of ours first.
      glGenFramebuffers(1, &resolve_fbo_);
      glGenRenderbuffers(1, &resolve_rb_);
      glBindRenderbuffer(GL_RENDERBUFFER, resolve_rb_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixel_w_, pixel_h_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_rb_);
      complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      if (!complete) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drop_multisample_target();
        engine::log_info("gl", "no multisampling (the target is incomplete)");
        samples_ = 0;
        return;
      }
      msaa_w_ = pixel_w_;
      msaa_h_ = pixel_h_;
      if (!announced_) engine::log_info("gl", "multisampling with " + std::to_string(n) + " samples");
      announced_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
    resolved_ = false;
  }

  void resolve() {
    if (resolved_ || !msaa_fbo_) return;
    resolved_ = true;
    glDisable(GL_SCISSOR_TEST);
    scissor_on_ = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    glBlitFramebuffer(0, 0, msaa_w_, msaa_h_, 0, 0, msaa_w_, msaa_h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, msaa_w_, msaa_h_, 0, 0, msaa_w_, msaa_h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void drop_multisample_target() {
    if (msaa_fbo_) glDeleteFramebuffers(1, &msaa_fbo_);
    if (msaa_rb_[0]) glDeleteRenderbuffers(2, msaa_rb_);
    if (resolve_fbo_) glDeleteFramebuffers(1, &resolve_fbo_);
    if (resolve_rb_) glDeleteRenderbuffers(1, &resolve_rb_);
    resolve_fbo_ = resolve_rb_ = 0;
    msaa_fbo_ = 0;
    msaa_rb_[0] = msaa_rb_[1] = 0;
    msaa_w_ = msaa_h_ = 0;
  }

  int samples_ = 0;
  GLuint msaa_fbo_ = 0;
  GLuint msaa_rb_[2] = {0, 0};
  GLuint resolve_fbo_ = 0, resolve_rb_ = 0;
  int msaa_w_ = 0, msaa_h_ = 0;
  bool resolved_ = true;
  bool announced_ = false;

  static void set_filter(bool smooth) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  }

  void use_program(GLuint p) {
    if (program_ == p) return;
    glUseProgram(p);
    program_ = p;
  }

  void bind_texture(uint32_t t) {
    if (bound_texture_ == t) return;
    glBindTexture(GL_TEXTURE_2D, t);
    bound_texture_ = t;
  }

  void apply_stencil(const StencilState& s) {
    if (s == stencil_) return;
    stencil_ = s;
    if (s.write_bit) {
      glEnable(GL_STENCIL_TEST);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glStencilMask(s.write_bit);
      glStencilFunc(GL_ALWAYS, s.write_bit, s.write_bit);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilMask(0);
      if (s.mask) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, s.ref, s.mask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      } else {
        glDisable(GL_STENCIL_TEST);
      }
    }
  }

  struct SpriteProgram {
    GLuint id = 0;
    GLint proj = -1, threshold = -1;
    bool proj_set = false;  // the frame's projection, set once a frame
    float threshold_value = -2;
  };
  SpriteProgram sprite_, sprite_cut_;
  GLuint mesh_ = 0;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::unordered_map<uint32_t, GlMesh> meshes_;
  uint32_t next_mesh_ = 0;
  int pixel_w_ = 0, pixel_h_ = 0;
  Mat4 proj_{};
  GLuint program_ = 0;
  uint32_t bound_texture_ = 0;
  StencilState stencil_;
};

}  // namespace

std::unique_ptr<Device> create_gl_device(int samples, bool software_too) {
  if (samples > 1 && !software_too && is_software_renderer()) {
    engine::log_info("gl", "a software renderer: no multisampling, which would cost it many times the frame");
    samples = 0;
  }
  auto d = std::make_unique<GlDevice>(samples);
  if (!d->init()) return nullptr;
  return d;
}

}  // namespace engine::detail
