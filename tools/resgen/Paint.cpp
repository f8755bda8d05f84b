#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace resgen {

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighten(Rgb c, double t) {
  return mix(c, {1, 1, 1}, t);
}
Rgb darken(Rgb c, double t) {
  return mix(c, {0, 0, 0}, t);
}

void set(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}
void stop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void fill_vertical(cairo_t* cr, double y0, double y1, Rgb top, double topAlpha, Rgb bottom,
                   double bottomAlpha) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  stop(g, 0, top, topAlpha);
  stop(g, 1, bottom, bottomAlpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}

void stroke(cairo_t* cr, Rgb c, double alpha, double width) {
  set(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = -M_PI / 2 + i * M_PI / points;
    double r = (i % 2 == 0) ? outer : inner;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void arrow_head(cairo_t* cr, double x, double y, double angle, double length, double width) {
  double a = angle * M_PI / 180;
  double ux = std::cos(a), uy = std::sin(a);
  double bx = x - ux * length, by = y - uy * length;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, bx - uy * width / 2, by + ux * width / 2);
  cairo_line_to(cr, bx + uy * width / 2, by - ux * width / 2);
  cairo_close_path(cr);
}

namespace {
double lattice(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / double(0xffffff);
}
double smooth(double t) {
  return t * t * (3 - 2 * t);
}
}  // namespace

double value_noise(double x, double y, uint32_t seed, int periodX) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = smooth(x - x0), fy = smooth(y - y0);
  auto wrap = [&](int v) { return periodX > 0 ? ((v % periodX) + periodX) % periodX : v; };
  double a = lattice(wrap(x0), y0, seed), b = lattice(wrap(x0 + 1), y0, seed);
  double c = lattice(wrap(x0), y0 + 1, seed), d = lattice(wrap(x0 + 1), y0 + 1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

}  // namespace resgen
