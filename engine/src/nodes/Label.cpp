#include "engine/Label.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/Application.h"
#include "render/DrawContext.h"
#include "text/Font.h"
#include "text/GlyphAtlas.h"
#include "text/LineBreak.h"

namespace engine {

namespace {

std::vector<std::string> g_default_fonts = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                            "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                                            "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"};

// UTF-8 to code points; malformed sequences become U+FFFD.
std::vector<uint32_t> decode_utf8(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xe0) == 0xc0) {
      n = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      n = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      n = 3;
      cp = c & 0x07;
    } else {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; ok && k <= n; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    }
    if (!ok || (n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) ||
        (n == 3 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff)) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

void append_utf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xc0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xe0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    s += static_cast<char>(0xf0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

bool is_space(uint32_t cp) {
  return detail::is_break_space(cp);
}

struct Shaped {
  uint32_t cp;
  const detail::Font* font;
  int glyph;
  float advance;  // at the layout size, kerning with the previous glyph included
};

}  // namespace

struct Label::Layout {
  struct Glyph {
    const detail::Font* font;
    int glyph;
    float x, baseline;
  };
  std::vector<TextLine> lines;
  std::vector<Glyph> glyphs;
  Size size;
  float font_size = 0;
  std::vector<std::shared_ptr<detail::Font>> fonts;  // the chain in use, kept alive

  // What draw hands over, in content space, for the device pixel size it was made for: quads of
  // the shared glyph atlas, or one quad of the label's own picture for long texts.
  struct Corner {
    Vec2 at;
    float u, v;
  };
  struct Run {
    Texture* texture;
    size_t first, count;  // quads
  };
  std::vector<Corner> quads;
  std::vector<Run> runs;
  std::shared_ptr<Texture> texture;
  float drawn_px = 0;
  bool drawn_valid = false;
  uint64_t drawn_generation = 0;  // the device the own picture went to; a new one needs it again
};

Label::Label() = default;
Label::~Label() = default;

std::shared_ptr<Label> Label::create(std::string text, std::string font_path, float font_size) {
  auto l = std::make_shared<Label>();
  l->set_font_size(font_size);
  if (!font_path.empty()) l->set_font_file(std::move(font_path));
  l->set_text(std::move(text));
  return l;
}

void Label::refresh_fonts(Node& root) {
  detail::Font::forget_missing();
  std::vector<Node*> todo{&root};
  while (!todo.empty()) {
    Node* n = todo.back();
    todo.pop_back();
    if (auto* label = dynamic_cast<Label*>(n)) label->mark_dirty();
    for (const auto& c : n->children()) todo.push_back(c.get());
  }
}

namespace {
std::map<std::string, std::vector<std::string>>& fallbacks_by_font() {
  static std::map<std::string, std::vector<std::string>> m;
  return m;
}
}  // namespace

void Label::set_fallback_fonts_for(const std::string& font_file_name, std::vector<std::string> paths) {
  fallbacks_by_font()[font_file_name] = std::move(paths);
}

void Label::set_default_fonts(std::vector<std::string> paths) {
  g_default_fonts = std::move(paths);
}
const std::vector<std::string>& Label::default_fonts() {
  return g_default_fonts;
}

void Label::mark_dirty() {
  dirty_ = true;
  relayout();
}

void Label::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  mark_dirty();
}

bool Label::set_font_file(std::string path) {
  if (path == font_path_) return true;
  if (!path.empty() && !detail::Font::load(path)) return false;
  font_path_ = std::move(path);
  mark_dirty();
  return true;
}

void Label::set_font_size(float size) {
  if (std::max(size, 1.0f) == font_size_) return;
  font_size_ = std::max(size, 1.0f);
  mark_dirty();
}

void Label::set_bounds(float width, float height) {
  if (Size{std::max(width, 0.0f), std::max(height, 0.0f)} == bounds_) return;
  bounds_ = {std::max(width, 0.0f), std::max(height, 0.0f)};
  mark_dirty();
}

void Label::set_horizontal_alignment(HAlign a) {
  if (a == h_align_) return;
  h_align_ = a;
  mark_dirty();
}

void Label::set_vertical_alignment(VAlign a) {
  if (a == v_align_) return;
  v_align_ = a;
  mark_dirty();
}

void Label::set_word_wrap(bool wrap) {
  if (wrap == word_wrap_) return;
  word_wrap_ = wrap;
  mark_dirty();
}

void Label::set_overflow(Overflow o) {
  if (o == overflow_) return;
  overflow_ = o;
  mark_dirty();
}

namespace {

struct LineBreak {
  size_t begin, end;  // [begin, end) of the shaped text, trailing spaces excluded
  float width;
};

struct BrokenLines {
  std::vector<LineBreak> lines;
  bool split_word = false;  // a word too long for the line was cut inside
};

BrokenLines break_lines(const std::vector<Shaped>& text, float max_width, bool wrap) {
  BrokenLines out;
  std::vector<LineBreak>& lines = out.lines;
  std::vector<uint32_t> cps(text.size());
  for (size_t i = 0; i < text.size(); ++i) cps[i] = text[i].cp;
  const std::vector<uint8_t> may_end = detail::break_opportunities(cps);
  size_t start = 0;
  while (start <= text.size()) {
    size_t i = start;
    float width = 0;
    size_t last_break = SIZE_MAX;  // a line may end before this index
    float width_at_break = 0;
    bool hard = false;
    for (; i < text.size(); ++i) {
      const Shaped& s = text[i];
      if (s.cp == '\n') {
        hard = true;
        break;
      }
      if (is_space(s.cp)) {
        if (last_break == SIZE_MAX || text[i - 1].cp != s.cp || !is_space(text[i - 1].cp)) {
          last_break = i;
          width_at_break = width;
        }
      } else if (i > start && may_end[i] && !is_space(text[i - 1].cp)) {
        last_break = i;
        width_at_break = width;
      }
      if (wrap && max_width > 0 && !is_space(s.cp) && width + s.advance > max_width + 0.01f && i > start) {
        break;
      }
      width += s.advance;
    }
    size_t end = i;
    float w = width;
    size_t next = i;
    if (hard) {
      next = i + 1;
    } else if (i < text.size()) {
      // Wrapped: end at the last break opportunity, or mid-word when the word alone is too long.
      if (last_break != SIZE_MAX && last_break > start) {
        end = last_break;
        w = width_at_break;
      } else {
        out.split_word = true;
      }
      next = end;
    } else {
      next = text.size() + 1;
    }
    // Trailing spaces neither count nor show; leading spaces of a wrapped line are dropped.
    while (end > start && is_space(text[end - 1].cp)) {
      --end;
      w -= text[end].advance;
    }
    lines.push_back({start, end, std::max(w, 0.0f)});
    if (!hard) {
      while (next < text.size() && is_space(text[next].cp)) ++next;
    }
    if (next > text.size()) break;
    if (next == text.size() && !hard) break;
    start = next;
  }
  return out;
}

}  // namespace

void Label::relayout() const {
  if (!layout_) layout_ = std::make_unique<Layout>();
  Layout& L = *layout_;
  dirty_ = false;
  L.drawn_valid = false;
  L.lines.clear();
  L.glyphs.clear();
  L.fonts.clear();
  if (!font_path_.empty()) {
    if (auto f = detail::Font::load(font_path_)) L.fonts.push_back(f);
  }
  if (!font_path_.empty()) {
    const std::string name = std::filesystem::path(font_path_).filename().string();
    if (auto it = fallbacks_by_font().find(name); it != fallbacks_by_font().end())
      for (const auto& p : it->second)
        if (auto f = detail::Font::load(p)) L.fonts.push_back(f);
  }
  for (const auto& p : g_default_fonts) {
    if (auto f = detail::Font::load(p)) L.fonts.push_back(f);
  }
  L.font_size = font_size_;
  L.size = {};
  if (L.fonts.empty()) {
    set_content_size_from_layout();
    return;
  }
  const detail::Font& primary = *L.fonts.front();
  const std::vector<uint32_t> cps = decode_utf8(text_);

  // Glyph choice does not depend on the size; advances scale linearly with it.
  std::vector<Shaped> unit;
  unit.reserve(cps.size());
  for (uint32_t cp : cps) {
    // Control characters other than line breaks take no room; a tab is as wide as a space.
    if (cp < 0x20 && cp != '\n' && cp != '\t') continue;
    if (cp == '\t') cp = ' ';
    const detail::Font* font = L.fonts.front().get();
    int g = 0;
    if (cp != '\n') {
      for (const auto& f : L.fonts) {
        if ((g = f->glyph_index(cp)) != 0) {
          font = f.get();
          break;
        }
      }
      if (g == 0) g = primary.glyph_index(0xfffd);
    }
    unit.push_back({cp, font, g, 0});
  }
  auto shape = [&](float size) {
    std::vector<Shaped> s = unit;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i].cp == '\n') continue;
      s[i].advance = s[i].font->advance(s[i].glyph, size);
      if (i > 0 && s[i - 1].font == s[i].font && s[i - 1].cp != '\n')
        s[i].advance += s[i].font->kerning(s[i - 1].glyph, s[i].glyph, size);
    }
    return s;
  };
  const bool wrap = word_wrap_ && bounds_.width > 0;
  const bool shrink = overflow_ == Overflow::shrink;
  auto fits = [&](float size, std::vector<Shaped>& shaped, std::vector<LineBreak>& lines) {
    shaped = shape(size);
    BrokenLines broken = break_lines(shaped, bounds_.width, wrap);
    lines = std::move(broken.lines);
    // Shrinking goes on until every word fits a line whole: "Herausforderungen", not
    // "Herausforderu" and "ngen".
    if (shrink && broken.split_word) return false;
    const float h = primary.line_height(size) * static_cast<float>(lines.size());
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    if (bounds_.height > 0 && h > bounds_.height + 0.01f) return false;
    if (bounds_.width > 0 && widest > bounds_.width + 0.01f) return false;
    return true;
  };
  std::vector<Shaped> shaped;
  std::vector<LineBreak> lines;
  float size = font_size_;
  if (overflow_ == Overflow::shrink && (bounds_.width > 0 || bounds_.height > 0) &&
      !fits(size, shaped, lines)) {
    // The largest size that fits, to a tenth of a pixel; the smallest size is used when none does.
    float lo = 1, hi = size;
    for (int iter = 0; iter < 24 && hi - lo > 0.1f; ++iter) {
      const float mid = (lo + hi) / 2;
      if (fits(mid, shaped, lines))
        lo = mid;
      else
        hi = mid;
    }
    size = std::floor(lo * 10) / 10;
    fits(size, shaped, lines);
  } else if (shaped.empty() && !unit.empty()) {
    fits(size, shaped, lines);
  }
  if (lines.empty()) lines.push_back({0, 0, 0});
  L.font_size = size;

  const float line_h = primary.line_height(size);
  const float ascent = primary.ascent(size);
  float widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width);
  const float text_h = line_h * static_cast<float>(lines.size());
  L.size = {widest, text_h};
  const float box_w = bounds_.width > 0 ? bounds_.width : widest;
  const float box_h = bounds_.height > 0 ? bounds_.height : text_h;
  float top = box_h;  // y of the text block's top edge
  if (bounds_.height > 0) {
    if (v_align_ == VAlign::middle) top = (box_h + text_h) / 2;
    if (v_align_ == VAlign::bottom) top = text_h;
  }
  for (size_t li = 0; li < lines.size(); ++li) {
    const LineBreak& lb = lines[li];
    float x = 0;
    if (h_align_ == HAlign::center) x = (box_w - lb.width) / 2;
    if (h_align_ == HAlign::right) x = box_w - lb.width;
    const float baseline = top - ascent - line_h * static_cast<float>(li);
    TextLine tl;
    tl.x = x;
    tl.baseline = baseline;
    tl.width = lb.width;
    float pen = x;
    for (size_t i = lb.begin; i < lb.end; ++i) {
      const Shaped& s = shaped[i];
      if (i > lb.begin) pen += s.advance - s.font->advance(s.glyph, size);  // kerning only
      append_utf8(tl.text, s.cp);
      L.glyphs.push_back({s.font, s.glyph, pen, baseline});
      pen += s.font->advance(s.glyph, size);
    }
    L.lines.push_back(std::move(tl));
  }
  set_content_size_from_layout();
}

void Label::set_content_size_from_layout() const {
  const Size text = layout_ ? layout_->size : Size{};
  Size cs{bounds_.width > 0 ? bounds_.width : text.width, bounds_.height > 0 ? bounds_.height : text.height};
  const_cast<Label*>(this)->Node::set_content_size(cs);
}

Size Label::text_size() const {
  if (dirty_) relayout();
  return layout_->size;
}

float Label::rendered_font_size() const {
  if (dirty_) relayout();
  return layout_->font_size;
}

const std::vector<TextLine>& Label::lines() const {
  if (dirty_) relayout();
  return layout_->lines;
}

namespace {

// Above this many glyphs a label is drawn from one picture of its own: a long text (a downloaded
// news text) then costs one quad per frame instead of one atlas look-up and quad per glyph.
constexpr size_t kOwnTextureGlyphs = 256;
// The largest side of that picture in device pixels; ink beyond it is not shown.
constexpr int kMaxOwnTextureSide = 4096;

}  // namespace

void Label::prepare_draw(float px) const {
  if (dirty_) relayout();
  Layout& L = *layout_;
  const bool same_device = !L.texture || L.drawn_generation == detail::device_generation();
  if (L.drawn_px == px && L.drawn_valid && same_device) return;
  L.drawn_px = px;
  L.drawn_valid = true;
  L.drawn_generation = detail::device_generation();
  L.runs.clear();
  L.quads.clear();
  L.texture.reset();
  if (L.glyphs.empty()) return;
  const float inv = L.font_size / px;  // device pixels back to content units
  if (L.glyphs.size() <= kOwnTextureGlyphs) {
    detail::GlyphAtlas& atlas = detail::GlyphAtlas::instance();
    for (const auto& g : L.glyphs) {
      const detail::AtlasGlyph& ag = atlas.glyph(*g.font, g.glyph, px);
      if (!ag.texture) continue;
      if (L.runs.empty() || L.runs.back().texture != ag.texture)
        L.runs.push_back({ag.texture, L.quads.size() / 4, 0});
      const float x0 = g.x + ag.x0 * inv, x1 = g.x + (ag.x0 + ag.width) * inv;
      const float y1 = g.baseline - ag.y0 * inv, y0 = g.baseline - (ag.y0 + ag.height) * inv;
      const Vec2 c[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
      const float uv[4][2] = {{ag.u0, ag.v1}, {ag.u1, ag.v1}, {ag.u0, ag.v0}, {ag.u1, ag.v0}};
      for (int k = 0; k < 4; ++k) L.quads.push_back({c[k], uv[k][0], uv[k][1]});
      ++L.runs.back().count;
    }
    return;
  }
  // One coverage picture of the whole text, on the device pixel grid of the label's origin.
  struct Placed {
    const detail::Font::Bitmap* bitmap;
    int left, top;  // device pixels, y up: the bitmap's upper-left corner
  };
  std::unordered_map<uint64_t, detail::Font::Bitmap> bitmaps;
  std::vector<Placed> placed;
  placed.reserve(L.glyphs.size());
  int min_x = INT_MAX, min_y = INT_MAX, max_x = INT_MIN, max_y = INT_MIN;
  for (const auto& g : L.glyphs) {
    const uint64_t key = (static_cast<uint64_t>(g.font->id()) << 32) | static_cast<uint32_t>(g.glyph);
    auto it = bitmaps.find(key);
    if (it == bitmaps.end()) it = bitmaps.emplace(key, g.font->rasterize(g.glyph, px)).first;
    const detail::Font::Bitmap& b = it->second;
    if (b.width <= 0) continue;
    const int left = static_cast<int>(std::lround(g.x / inv)) + b.x0;
    const int top = static_cast<int>(std::lround(g.baseline / inv)) - b.y0;
    placed.push_back({&b, left, top});
    min_x = std::min(min_x, left);
    max_x = std::max(max_x, left + b.width);
    max_y = std::max(max_y, top);
    min_y = std::min(min_y, top - b.height);
  }
  if (placed.empty()) return;
  const int w = std::min(max_x - min_x, kMaxOwnTextureSide), h = std::min(max_y - min_y, kMaxOwnTextureSide);
  std::vector<uint8_t> alpha(static_cast<size_t>(w) * h, 0);
  for (const Placed& p : placed) {
    const detail::Font::Bitmap& b = *p.bitmap;
    for (int by = 0; by < b.height; ++by) {
      const int row = max_y - p.top + by;  // picture rows from the top
      if (row < 0 || row >= h) continue;
      for (int bx = 0; bx < b.width; ++bx) {
        const int col = p.left - min_x + bx;
        if (col < 0 || col >= w) continue;
        uint8_t& a = alpha[static_cast<size_t>(row) * w + col];
        const unsigned c = b.coverage[static_cast<size_t>(by) * b.width + bx];
        a = static_cast<uint8_t>(a + c - (a * c + 127) / 255);
      }
    }
  }
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.resize(alpha.size() * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    image.rgba[i * 4] = image.rgba[i * 4 + 1] = image.rgba[i * 4 + 2] = 255;
    image.rgba[i * 4 + 3] = alpha[i];
  }
  L.texture = Texture::create(std::move(image));
  const float x0 = min_x * inv, x1 = (min_x + w) * inv, y1 = max_y * inv, y0 = (max_y - h) * inv;
  L.runs.push_back({L.texture.get(), 0, 1});
  L.quads = {{{x0, y0}, 0, 1}, {{x1, y0}, 1, 1}, {{x0, y1}, 0, 0}, {{x1, y1}, 1, 0}};
}

bool Label::draws_from_own_texture() const {
  return layout_ && layout_->texture != nullptr;
}

void Label::draw(DrawContext& ctx, const AffineTransform& world, uint8_t opacity) {
  if (dirty_) relayout();
  if (opacity == 0 || layout_->glyphs.empty()) return;
  // Rasterise at the size the text really covers on screen, so scaled and HiDPI text stays sharp.
  const float ratio = Application::exists() ? Application::instance().pixel_ratio() : 1.0f;
  const float world_scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
  const float px = std::clamp(layout_->font_size * ratio * world_scale, 1.0f, 512.0f);
  // Quarter pixels, as the atlas keeps them: a tiny change of scale does not rasterise anew.
  prepare_draw(std::round(px * 4) / 4);
  const Layout& L = *layout_;
  const bool axis_aligned = world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0;
  thread_local std::vector<detail::Vertex2D> quads;
  for (const Layout::Run& run : L.runs) {
    quads.clear();
    for (size_t q = run.first; q < run.first + run.count; ++q) {
      const Layout::Corner* c = &L.quads[q * 4];
      // Unrotated text lands on whole device pixels, so the bitmaps are shown unfiltered (sharp).
      Vec2 shift{};
      if (axis_aligned) {
        const Vec2 p = world.apply(c[0].at);
        shift = {std::round(p.x * ratio) / ratio - p.x, std::round(p.y * ratio) / ratio - p.y};
      }
      for (int k = 0; k < 4; ++k) {
        detail::Vertex2D v;
        const Vec2 p = world.apply(c[k].at) + shift;
        v.x = p.x;
        v.y = p.y;
        v.u = c[k].u;
        v.v = c[k].v;
        set_vertex_color(v, color_, opacity);
        quads.push_back(v);
      }
    }
    if (!quads.empty()) ctx.add_quads(run.texture, quads.data(), quads.size() / 4);
  }
}

}  // namespace engine
