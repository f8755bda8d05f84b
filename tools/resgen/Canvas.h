#pragma once
// Drawing surfaces for the generator: a cairo canvas in design units, the RGBA image it yields,
// deterministic PNG and JPEG writers, and the fonts used for digits and glyphs.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace resgen {

// Straight (not premultiplied) RGBA, rows top to bottom.
struct Image {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int width, int height) : w(width), h(height), rgba(size_t(width) * height * 4, 0) {}
  uint8_t* at(int x, int y) { return &rgba[(size_t(y) * w + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

// Font faces loaded through FreeType. One set per thread: cairo font faces are not shared
// between threads here, which keeps rendering free of locks and of ordering effects.
class Fonts {
 public:
  Fonts(const std::string& sans, const std::string& bold);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  cairo_font_face_t* sans() const { return _sans; }
  cairo_font_face_t* bold() const { return _bold; }

 private:
  void* _library = nullptr;
  void* _faceSans = nullptr;
  void* _faceBold = nullptr;
  cairo_font_face_t* _sans = nullptr;
  cairo_font_face_t* _bold = nullptr;
};

// A transparent ARGB surface of w x h pixels; `scale` maps design units to pixels.
class Canvas {
 public:
  Canvas(int w, int h, double scale = 1.0);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return _cr; }
  int width() const { return _w; }
  int height() const { return _h; }
  double scale() const { return _scale; }
  Image to_image() const;
  // Raw premultiplied access for per-pixel work (call cairo_surface_flush/mark_dirty around it).
  cairo_surface_t* surface() const { return _surface; }

 private:
  int _w, _h;
  double _scale;
  cairo_surface_t* _surface;
  cairo_t* _cr;
};

// Draws `text` centred on (cx, cy) with the given face and size, filling with the current source.
void draw_text_centered(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text, double cx,
                        double cy);
// Sets the deterministic font options (grey antialiasing, no hinting) on a context.
void set_font_options(cairo_t* cr);

bool write_png(const std::filesystem::path& path, const Image& img);
// JPEG has no alpha: the image is laid over opaque black first.
bool write_jpg(const std::filesystem::path& path, const Image& img, int quality = 90);
// Writes a text or binary file, creating its folders.
bool write_file(const std::filesystem::path& path, const std::string& bytes);

int px(double design, double scale);  // a design length in whole pixels, at least 1

}  // namespace resgen
