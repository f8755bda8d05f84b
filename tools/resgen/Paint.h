#pragma once
// Small drawing helpers shared by every picture: colours, rounded shapes, a seeded noise source
// and the palette that keeps the art consistent.

#include <cairo.h>

#include <cstdint>

namespace resgen {

struct Rgb {
  double r, g, b;
};

constexpr Rgb hex(uint32_t v) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);  // towards white
Rgb darken(Rgb c, double t);   // towards black

void set(cairo_t* cr, Rgb c, double alpha = 1.0);
void stop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);
// Fills the current path with a vertical gradient, `top` at y0 to `bottom` at y1, and keeps the
// path (for a rim stroke after it; cairo_new_path drops it).
void fill_vertical(cairo_t* cr, double y0, double y1, Rgb top, double topAlpha, Rgb bottom,
                   double bottomAlpha);

// Strokes the current path in that colour and line width, and drops it.
void stroke(cairo_t* cr, Rgb c, double alpha, double width);

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// A regular polygon or star outline around (cx, cy), first point straight up.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
// A filled arrow head pointing along angle (degrees, 0 = +x, y down), tip at (x, y).
void arrow_head(cairo_t* cr, double x, double y, double angle, double length, double width);

// Deterministic noise: the same seed always gives the same sequence on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : _s(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  uint32_t next() {
    _s = _s * 6364136223846793005ULL + 1442695040888963407ULL;
    uint64_t x = _s;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return uint32_t(x);
  }
  double uniform() { return next() / 4294967296.0; }  // [0, 1)
  double range(double a, double b) { return a + (b - a) * uniform(); }

 private:
  uint64_t _s;
};

// Smooth value noise on a lattice, periodic in x with period `px` cells; values in [0, 1].
double value_noise(double x, double y, uint32_t seed, int periodX = 0);

// Palette.
namespace pal {
constexpr Rgb felt = hex(0x1d7a46);
constexpr Rgb feltDark = hex(0x115031);
constexpr Rgb cushion = hex(0x1a6c3e);
constexpr Rgb woodDark = hex(0x3b1f10);
constexpr Rgb wood = hex(0x6b3a1e);
constexpr Rgb woodLight = hex(0x8c5230);
constexpr Rgb pearl = hex(0xf3ecdc);
constexpr Rgb gold = hex(0xe8b64c);
constexpr Rgb goldDark = hex(0xa8762a);
constexpr Rgb navy = hex(0x152433);
constexpr Rgb navyLight = hex(0x23405a);
constexpr Rgb green = hex(0x35b56a);
constexpr Rgb greenDark = hex(0x1f7f45);
constexpr Rgb blue = hex(0x3a86d4);
constexpr Rgb blueDark = hex(0x235a99);
constexpr Rgb red = hex(0xd9473b);
constexpr Rgb orange = hex(0xf08c2a);
constexpr Rgb white = hex(0xffffff);
constexpr Rgb ink = hex(0x111418);
}  // namespace pal

}  // namespace resgen
