#include "engine/Label.h"

namespace engine {

struct Label::Layout {
  std::vector<TextLine> lines;
  Size size;
  float font_size = 0;
};

namespace {
std::vector<std::string> g_default_fonts = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                            "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
}

Label::Label() = default;
Label::~Label() = default;

std::shared_ptr<Label> Label::create(std::string text, std::string font_path, float font_size) {
  auto l = std::make_shared<Label>();
  l->set_font_size(font_size);
  if (!font_path.empty()) l->set_font_file(std::move(font_path));
  l->set_text(std::move(text));
  return l;
}

void Label::set_default_fonts(std::vector<std::string> paths) {
  g_default_fonts = std::move(paths);
}
const std::vector<std::string>& Label::default_fonts() {
  return g_default_fonts;
}

void Label::mark_dirty() {
  dirty_ = true;
}
void Label::set_text(std::string text) {
  text_ = std::move(text);
  mark_dirty();
}
bool Label::set_font_file(std::string path) {
  font_path_ = std::move(path);
  mark_dirty();
  return true;
}
void Label::set_font_size(float size) {
  font_size_ = size;
  mark_dirty();
}
void Label::set_bounds(float width, float height) {
  bounds_ = {width, height};
  mark_dirty();
}
void Label::set_horizontal_alignment(HAlign a) {
  h_align_ = a;
  mark_dirty();
}
void Label::set_vertical_alignment(VAlign a) {
  v_align_ = a;
  mark_dirty();
}
void Label::set_word_wrap(bool wrap) {
  word_wrap_ = wrap;
  mark_dirty();
}
void Label::set_overflow(Overflow o) {
  overflow_ = o;
  mark_dirty();
}
void Label::relayout() const {
  if (!layout_) layout_ = std::make_unique<Layout>();
  dirty_ = false;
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
void Label::draw(DrawContext& ctx, const AffineTransform& world, uint8_t opacity) {}

}  // namespace engine
