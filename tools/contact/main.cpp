// felt-contact --res DIR --out DIR [--frames sheet-frames.md]
// Writes contact_<p>.png for each resolution class: the class's images, every sprite-sheet frame
// cut from the sheet, and the ball faces, each with its name, on a neutral checkerboard.

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pugixml.hpp>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Renders one PNG per resolution class (1080, 720, 540) that shows the game's art in labelled
// cells. main() turns files into cairo surfaces through load(), load_sheet(), nine_slice() and
// sphere_view(), groups them into sections of a Sheet, and lets Sheet::write() measure and draw
// the lot. A Picture is copied freely and its surface pointer is shared by the copies, so nothing
// here frees it by itself: main() destroys the surfaces once per class, after write() has drawn
// them. A picture without a surface stays in the sheet as a marked cell.
struct Picture {
  std::string name;
  cairo_surface_t* surface = nullptr;  // premultiplied ARGB
};

// Copies the cw x ch window at (x0, y0) out of straight-alpha RGBA pixels into a new surface that
// the caller must destroy. The source buffer may be freed afterwards. Window pixels that fall
// outside the w x h source become transparent instead of being read.
cairo_surface_t* to_surface(const unsigned char* rgba, int w, int h, int stride, int x0, int y0, int cw,
                            int ch) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
  // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards;
  // without them it may work from stale contents.
  cairo_surface_flush(s);
  unsigned char* d = cairo_image_surface_get_data(s);
  // Cairo chooses the row length itself, so rows are stepped by its stride and not by cw * 4.
  int ds = cairo_image_surface_get_stride(s);
  for (int y = 0; y < ch; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(d + size_t(y) * ds);
    for (int x = 0; x < cw; ++x) {
      int sx = x0 + x, sy = y0 + y;
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
        row[x] = 0;
        continue;
      }
      const unsigned char* p = rgba + size_t(sy) * stride + size_t(sx) * 4;
      uint32_t a = p[3];
      // Cairo's ARGB32 holds colours already multiplied by alpha: a red of 200 at alpha 128 is
      // stored as 200 * 128 / 255 = 100.
      row[x] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

cairo_surface_t* load(const fs::path& p) {
  int w, h, n;
  // The last argument forces four channels whatever the file holds, which is why the stride below
  // is w * 4.
  unsigned char* data = stbi_load(p.string().c_str(), &w, &h, &n, 4);
  if (!data) return nullptr;
  cairo_surface_t* s = to_surface(data, w, h, w * 4, 0, 0, w, h);
  stbi_image_free(data);
  return s;
}

// The face texture wrapped on the ball model as the game shows it (u = 0.5 faces the viewer at
// rest, v = 1 at the top), turned by `yaw` about the vertical axis and `pitch` about the
// horizontal one, lit from the upper left.
cairo_surface_t* sphere_view(const fs::path& texture, double yaw, double pitch, int size) {
  int w, h, n;
  unsigned char* tex = stbi_load(texture.string().c_str(), &w, &h, &n, 4);
  if (!tex) return nullptr;
  // Starts fully transparent, so the pixels outside the ball's disc, skipped below, need no
  // writing.
  std::vector<unsigned char> out(size_t(size) * size * 4, 0);
  double r = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Maps the pixel's centre to -1..1 with y pointing up. At size 96, r is 48 and the leftmost
      // pixel has sx = (0.5 - 48) / 48, about -0.99.
      double sx = (x + 0.5 - r) / r, sy = (r - y - 0.5) / r, q = sx * sx + sy * sy;
      if (q >= 1) continue;
      // The height of the unit sphere above this pixel, towards the viewer; q < 1 here keeps the
      // root real.
      double sz = std::sqrt(1 - q);
      // Undo the ball's rotation to find the model direction under this pixel.
      double y1 = sy * std::cos(pitch) + sz * std::sin(pitch),
             z1 = -sy * std::sin(pitch) + sz * std::cos(pitch);
      double x2 = sx * std::cos(yaw) - z1 * std::sin(yaw), z2 = sx * std::sin(yaw) + z1 * std::cos(yaw);
      // The clamp guards asin against a y1 that rounding has pushed just past 1. An unrotated
      // centre pixel has direction (0, 0, 1), which gives u = 0.5 and v = 0.5, the middle of the
      // texture.
      double u = 0.5 + std::atan2(x2, z2) / (2 * M_PI), v = 0.5 + std::asin(std::clamp(y1, -1.0, 1.0)) / M_PI;
      // Image rows run downwards, hence 1 - v. Without the clamps u = 1 would index column w and v
      // = 0 row h, both one past the end.
      int tx = std::clamp(int(u * w), 0, w - 1), ty = std::clamp(int((1 - v) * h), 0, h - 1);
      const unsigned char* c = tex + (size_t(ty) * w + tx) * 4;
      // Uses the screen direction and not the rotated one, so the light stays put while the face
      // turns. The centre gets 0.35 + 0.75 * 0.7 = 0.875, and the side turned away from the light
      // keeps 0.35.
      double light = 0.35 + 0.75 * std::max(0.0, -0.45 * sx + 0.55 * sy + 0.7 * sz);
      unsigned char* o = &out[(size_t(y) * size + x) * 4];
      // The brightest spot reaches a factor of about 1.1, so a white texel would overflow a byte
      // without the cap.
      for (int k = 0; k < 3; ++k) o[k] = (unsigned char)std::min(255.0, c[k] * light);
      o[3] = 255;
    }
  stbi_image_free(tex);
  return to_surface(out.data(), size, size, size * 4, 0, 0, size, size);
}

// A nine-slice drawn at (w, h) from its picture and borders (left, top, right, bottom), as the
// game stretches it: corners kept, edges and centre stretched.
cairo_surface_t* nine_slice(cairo_surface_t* src, int l, int t, int r, int b, int w, int h) {
  int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  // Cut lines of the three columns and rows, in the source (xs, ys) and in the result (xd, yd).
  // With a source 100 wide, borders of 30 and w = 420, the middle column goes from 40 to 360
  // pixels while the outer ones stay at 30.
  const int xs[4] = {0, l, sw - r, sw}, ys[4] = {0, t, sh - b, sh};
  const int xd[4] = {0, l, w - r, w}, yd[4] = {0, t, h - b, h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      double swc = xs[i + 1] - xs[i], shc = ys[j + 1] - ys[j], dwc = xd[i + 1] - xd[i],
             dhc = yd[j + 1] - yd[j];
      // A zero border or a target smaller than its borders gives an empty or negative cell;
      // skipping it also avoids dividing by zero in the scale.
      if (swc <= 0 || shc <= 0 || dwc <= 0 || dhc <= 0) continue;
      cairo_save(cr);
      // The whole source is painted for each cell, so the clip is what keeps it from spilling over
      // the neighbouring cells. It is set before the scale, in result pixels.
      cairo_rectangle(cr, xd[i], yd[j], dwc, dhc);
      cairo_clip(cr);
      cairo_translate(cr, xd[i], yd[j]);
      cairo_scale(cr, dwc / swc, dhc / shc);
      // Shifts the source so that the cell's own corner lands on the translated origin; the offset
      // is in source pixels because the scale is already in force.
      cairo_set_source_surface(cr, src, -xs[i], -ys[j]);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  cairo_destroy(cr);
  return out;
}

// Reads a rectangle such as {{2,4},{30,40}} as x 2, y 4, w 30, h 40. On false some outputs may be
// unset, so callers must not use them.
bool parse_rect(const std::string& s, int& x, int& y, int& w, int& h) {
  return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4;
}

// The sheet's frames, cut out; false when the plist or its image is unreadable.
bool load_sheet(const fs::path& plist, const fs::path& png, std::vector<Picture>& out) {
  pugi::xml_document doc;
  if (!doc.load_file(plist.string().c_str())) return false;
  int w, h, n;
  unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  if (!data) return false;
  pugi::xml_node frames;
  // A plist dict is a flat run of siblings, each key followed by its value, so a value is found as
  // the next sibling of its key. If there is no frames key the node stays null, the loops below do
  // nothing and the result is true with no pictures.
  for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
    if (std::string(k.text().get()) == "frames") frames = k.next_sibling("dict");
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node d = k.next_sibling("dict");
    for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key")) {
      if (std::string(fk.text().get()) != "frame") continue;
      int x, y, fw, fh;
      if (!parse_rect(fk.next_sibling("string").text().get(), x, y, fw, fh)) continue;
      std::string name = k.text().get();
      // The pixels are copied into the frame's own surface, so the sheet image can be freed once
      // the loop is done.
      out.push_back({name, to_surface(data, w, h, w * 4, x, y, fw, fh)});
    }
  }
  stbi_image_free(data);
  return true;
}

// Collects sections and draws them in one go in write(). The font and the surfaces are borrowed
// and must stay alive until write() returns.
class Sheet {
 public:
  Sheet(int width, cairo_font_face_t* font) : _w(width), _font(font) {}

  // Lays out pictures in rows; big ones get a wide cell.
  void section(const std::string& title, const std::vector<Picture>& pics, double cellW, double cellH) {
    _items.push_back({title, {}, cellW, cellH});
    _items.back().pics = pics;
  }

  void write(const fs::path& path) {
    const double margin = 24, label = 22, titleH = 44;
    // First pass: measure.
    double y = margin;
    // Finds the image height before the surface is created. The drawing pass repeats the same row
    // arithmetic, so a change to spacing must be made in both or the last rows get cut off.
    for (auto& s : _items) {
      y += titleH;
      // At least one per row, so a cell wider than the sheet cannot cause a division by zero. With
      // width 2400 and cellW 780, (2400 - 48) / 780 gives 3.
      int perRow = std::max(1, int((_w - 2 * margin) / s.cellW));
      // Rounds up: 7 pictures at 3 per row need (7 + 2) / 3 = 3 rows, and an empty section needs
      // 0.
      int rows = int((s.pics.size() + size_t(perRow) - 1) / size_t(perRow));
      y += rows * (s.cellH + label + 12) + 12;
    }
    int h = int(y + margin);
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, _w, h);
    cairo_t* cr = cairo_create(surf);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
    cairo_paint(cr);
    cairo_set_font_face(cr, _font);
    y = margin;
    for (auto& s : _items) {
      cairo_set_source_rgb(cr, 0.95, 0.8, 0.45);
      cairo_set_font_size(cr, 26);
      cairo_move_to(cr, margin, y + 30);
      cairo_show_text(cr, s.title.c_str());
      y += titleH;
      int perRow = std::max(1, int((_w - 2 * margin) / s.cellW));
      for (size_t i = 0; i < s.pics.size(); ++i) {
        double cx = margin + double(i % size_t(perRow)) * s.cellW;
        double cy = y + double(i / size_t(perRow)) * (s.cellH + label + 12);
        // The cell is drawn 12 narrower than its column, which leaves the gap between neighbours.
        draw_cell(cr, s.pics[i], cx, cy, s.cellW - 12, s.cellH, label);
      }
      int rows = int((s.pics.size() + size_t(perRow) - 1) / size_t(perRow));
      y += rows * (s.cellH + label + 12) + 12;
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(surf, path.string().c_str());
    cairo_surface_destroy(surf);
  }

 private:
  struct Section {
    std::string title;
    std::vector<Picture> pics;
    double cellW, cellH;
  };

  void draw_cell(cairo_t* cr, const Picture& p, double x, double y, double w, double h, double label) {
    // Checkerboard so that white and transparent parts both show.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // The squares may overrun the cell at the right and bottom; the clip trims them.
    for (int j = 0; j * 12 < h; ++j)
      for (int i = 0; i * 12 < w; ++i) {
        double v = ((i + j) % 2) ? 0.30 : 0.24;
        cairo_set_source_rgb(cr, v, v, v + 0.02);
        cairo_rectangle(cr, x + i * 12, y + j * 12, 12, 12);
        cairo_fill(cr);
      }
    if (p.surface) {
      double iw = cairo_image_surface_get_width(p.surface), ih = cairo_image_surface_get_height(p.surface);
      // Shrinks to fit with 4 pixels free on each side but never enlarges. A 2160x1080 picture in
      // a 768x440 cell gets min(1, 760/2160, 432/1080), about 0.35.
      double k = std::min({1.0, (w - 8) / iw, (h - 8) / ih});
      cairo_translate(cr, x + (w - iw * k) / 2, y + (h - ih * k) / 2);
      cairo_scale(cr, k, k);
      cairo_set_source_surface(cr, p.surface, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
    }
    // Drops the clip and scale before the label, which lies below the clipped cell and would
    // otherwise not show.
    cairo_restore(cr);
    std::string text = p.name;
    if (p.surface) {
      char size[48];
      std::snprintf(size, sizeof size, "  %dx%d", cairo_image_surface_get_width(p.surface),
                    cairo_image_surface_get_height(p.surface));
      text += size;
    } else {
      text += "  (unreadable)";
    }
    cairo_set_font_size(cr, 14);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    // A label too wide for its cell is set smaller in proportion: 356 wide in a cell of 178 goes
    // from size 14 to 7.
    double fs = te.width > w ? 14 * w / te.width : 14;
    cairo_set_font_size(cr, fs);
    cairo_set_source_rgb(cr, p.surface ? 0.9 : 1.0, p.surface ? 0.9 : 0.3, p.surface ? 0.92 : 0.3);
    cairo_move_to(cr, x, y + h + label - 6);
    cairo_show_text(cr, text.c_str());
  }

  int _w;
  cairo_font_face_t* _font;
  std::vector<Section> _items;
};

// A folder that cannot be opened gives an empty list, through ec, and not an exception. Two names
// that start with a digit are ordered by that number, so 2 comes before 10; other pairs are
// ordered by file name.
std::vector<fs::path> files_in(const fs::path& dir, const std::vector<std::string>& exts) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() &&
        std::find(exts.begin(), exts.end(), e.path().extension().string()) != exts.end())
      out.push_back(e.path());
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
    std::string sa = a.stem().string(), sb = b.stem().string();
    bool na = !sa.empty() && std::isdigit((unsigned char)sa[0]),
         nb = !sb.empty() && std::isdigit((unsigned char)sb[0]);
    if (na && nb) return std::stoi(sa) < std::stoi(sb);
    return a.filename() < b.filename();
  });
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path res, out, framesMd;
  // Arguments are taken in pairs; an unknown option is ignored together with its value, and so is
  // a lone last word.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--res") res = argv[i + 1];
    if (a == "--out") out = argv[i + 1];
    if (a == "--frames") framesMd = argv[i + 1];
  }
  // Nine-slice borders (design units) from the frame list, to show the panels stretched.
  std::map<std::string, std::array<int, 4>> borders;
  if (!framesMd.empty()) {
    std::ifstream md(framesMd);
    for (std::string line; std::getline(md, line);) {
      char file[64];
      int l, t, r, b;
      // Matches a table row with the file name in the first column, any second column, and
      // $n(left,top,right,bottom) in the third. The second column is skipped without being
      // counted, so a full match returns 5. The width 63 leaves room in file for the terminator,
      // and rows of another shape are ignored.
      if (std::sscanf(line.c_str(), "| `%63[^`]` | %*[^|]| `$n(%d,%d,%d,%d)`", file, &l, &t, &r, &b) == 5)
        borders[file] = {l, t, r, b};
    }
  }
  if (res.empty() || out.empty()) {
    std::fprintf(stderr, "felt-contact: usage: felt-contact --res DIR --out DIR\n");
    return 2;
  }
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) ||
      FT_New_Face(lib, (res / "font" / "DejaVuSans.ttf").string().c_str(), 0, &face)) {
    std::fprintf(stderr, "felt-contact: cannot read font/DejaVuSans.ttf under %s\n", res.string().c_str());
    return 1;
  }
  cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
  std::error_code ec;
  fs::create_directories(out, ec);
  int failures = 0;
  for (int p : {1080, 720, 540}) {
    std::string cls = "ir_" + std::to_string(p);
    Sheet sheet(2400, font);
    std::vector<Picture> big, panels;
    for (const fs::path& f : files_in(res / "image_file" / cls, {".png", ".jpg"})) {
      Picture pic{f.filename().string(), load(f)};
      // A file that fails to load is counted here but still added, so that the sheet shows its
      // name.
      failures += pic.surface ? 0 : 1;
      (f.filename().string().rfind("image9_", 0) == 0 ? panels : big).push_back(pic);
    }
    sheet.section("image_file/" + cls + "/  (preloaded images)", big, 780, 440);
    sheet.section("image_file/" + cls + "/  (nine-slice panels)", panels, 230, 170);
    std::vector<Picture> stretched;
    for (const Picture& pic : panels) {
      // The frame list and the panels meet by bare file name; a panel without listed borders is
      // left out of the stretched section.
      auto it = borders.find(pic.name);
      if (it == borders.end() || !pic.surface) continue;
      // Borders and target size are in units of the 1080 class: at 540, s is 0.5 and the panel is
      // drawn at 210x100.
      double s = p / 1080.0;
      auto [l, t, r, b] = it->second;
      stretched.push_back(
          {pic.name + " stretched", nine_slice(pic.surface, int(l * s), int(t * s), int(r * s), int(b * s),
                                               int(420 * s), int(200 * s))});
    }
    if (!stretched.empty())
      sheet.section("nine-slice panels stretched by their borders", stretched, 330, 170);
    std::vector<Picture> frames;
    if (!load_sheet(res / "image_sheet" / "1" / (cls + ".plist"), res / "image_sheet" / "1" / (cls + ".png"),
                    frames)) {
      std::fprintf(stderr, "felt-contact: the sheet of %s is unreadable\n", cls.c_str());
      // The run goes on, so the other sections are still drawn; frames is empty in this case.
      ++failures;
    }
    std::vector<Picture> wide, small;
    for (Picture& f : frames) {
      // 14 is the length of the prefix being removed.
      if (f.name.rfind("image_sheet/1/", 0) == 0) f.name = f.name.substr(14);
      (cairo_image_surface_get_width(f.surface) > 300 * p / 1080.0 ? wide : small).push_back(f);
    }
    sheet.section("image_sheet/1/" + cls + "  (wide frames)", wide, 560, 170);
    sheet.section("image_sheet/1/" + cls + "  (frames)", small, 190, 150);
    std::vector<Picture> balls;
    for (const fs::path& f : files_in(res / "image_file" / "3d" / "ball", {".png"})) {
      Picture pic{f.filename().string(), load(f)};
      failures += pic.surface ? 0 : 1;
      balls.push_back(pic);
    }
    sheet.section("image_file/3d/ball/  (face textures, equirectangular)", balls, 290, 150);
    std::vector<Picture> views;
    // A face that cannot be read gives a null surface here as well; it was already counted in the
    // loop above.
    for (const fs::path& f : files_in(res / "image_file" / "3d" / "ball", {".png"})) {
      views.push_back({f.stem().string() + " at rest", sphere_view(f, 0, 0, 96)});
      views.push_back({f.stem().string() + " rolled", sphere_view(f, 0.9, 0.6, 96)});
    }
    sheet.section("ball model with each face: at rest, and rolled", views, 135, 110);
    fs::path target = out / ("contact_" + std::to_string(p) + ".png");
    sheet.write(target);
    std::printf("felt-contact: wrote %s\n", target.string().c_str());
    // These lists hold each surface once. wide and small are left out because they are copies of
    // frames, and adding them would destroy those surfaces twice.
    for (auto* list : {&big, &panels, &stretched, &frames, &balls, &views})
      for (Picture& pic : *list)
        if (pic.surface) cairo_surface_destroy(pic.surface);
  }
  cairo_font_face_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return failures == 0 ? 0 : 1;
}
