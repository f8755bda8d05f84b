#include "TableArt.h"

#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace resgen {

namespace {

using G = TableGeometry;

struct Pt {
  double x, y;
};

// The six cushions as quadrilaterals: jaw end on the rail, nose start, nose end, jaw end.
const std::array<std::array<Pt, 4>, 6> kCushions = {{
    {{{102, 48}, {132, 72}, {858, 72}, {870, 48}}},      // top, left half
    {{{930, 48}, {942, 72}, {1668, 72}, {1698, 48}}},    // top, right half
    {{{102, 924}, {132, 900}, {858, 900}, {870, 924}}},  // bottom, left half
    {{{930, 924}, {942, 900}, {1668, 900}, {1698, 924}}},
    {{{48, 102}, {72, 132}, {72, 840}, {48, 870}}},          // left
    {{{1752, 102}, {1728, 132}, {1728, 840}, {1752, 870}}},  // right
}};

// Felt with a soft light in the middle, a faint mottling and a per-pixel grain, generated at
// the target resolution so that it stays crisp and subtle in every class.
}  // namespace

cairo_surface_t* make_felt(double designW, double designH, double pixelScale) {
  int w = int(std::lround(designW * pixelScale)), h = int(std::lround(designH * pixelScale));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  Rng rng(1975);
  const Rgb centre = lighten(pal::felt, 0.06), edge = darken(pal::felt, 0.28);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    double dy = (y / pixelScale - designH / 2) / (designH * 0.62);
    for (int x = 0; x < w; ++x) {
      double dx = (x / pixelScale - designW / 2) / (designW * 0.62);
      double d = std::min(1.0, dx * dx + dy * dy);
      Rgb c = mix(centre, edge, d * d * 0.9 + d * 0.1);
      double dx2 = x / pixelScale, dy2 = y / pixelScale;
      double mottle = value_noise(dx2 / 90, dy2 / 90, 7) - 0.5;
      double fibre = value_noise(dx2 / 2.2, dy2 / 9.0, 11) - 0.5;
      double grain = (rng.uniform() - 0.5);
      double k = 1 + mottle * 0.05 + fibre * 0.035 + grain * 0.045;
      auto ch = [&](double v) { return uint32_t(std::clamp(v * k, 0.0, 1.0) * 255 + 0.5); };
      row[x] = 0xff000000u | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

namespace {

void path_poly(cairo_t* cr, const std::array<Pt, 4>& q, double ox = 0, double oy = 0) {
  cairo_move_to(cr, q[0].x + ox, q[0].y + oy);
  for (int i = 1; i < 4; ++i) cairo_line_to(cr, q[i].x + ox, q[i].y + oy);
  cairo_close_path(cr);
}

void draw_wood(cairo_t* cr) {
  // Base: dark walnut with a gentle gradient towards the outer edge.
  rounded_rect(cr, 0, 0, G::W, G::H, 30);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, G::H);
  stop(g, 0, pal::woodLight);
  stop(g, 0.5, pal::wood);
  stop(g, 1, darken(pal::wood, 0.25));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);

  // Grain: long faint strokes along each rail.
  Rng rng(404);
  cairo_save(cr);
  rounded_rect(cr, 0, 0, G::W, G::H, 30);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int band = 0; band < 2; ++band) {
    for (int i = 0; i < 90; ++i) {
      bool horizontal = band == 0;
      double across = rng.range(0, G::RAIL);
      double side = rng.uniform() < 0.5 ? 0 : 1;
      double start = rng.range(-200, horizontal ? G::W : G::H);
      double len = rng.range(250, 900);
      double wob = rng.range(0.6, 2.4);
      double dark = rng.uniform();
      set(cr, dark < 0.6 ? pal::woodDark : pal::woodLight, rng.range(0.10, 0.28));
      cairo_set_line_width(cr, rng.range(0.6, 2.2));
      for (int k = 0; k <= 24; ++k) {
        double t = start + len * k / 24.0;
        double off = across + wob * std::sin(t / rng.range(60, 140) + i);
        double a = side == 0 ? off : (horizontal ? G::H : G::W) - off;
        double x = horizontal ? t : a, y = horizontal ? a : t;
        if (k == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);

  // Varnish: a soft light along the outer top edge, a dark line around the outside.
  cairo_pattern_t* v = cairo_pattern_create_linear(0, 0, 0, G::RAIL);
  stop(v, 0, pal::white, 0.16);
  stop(v, 1, pal::white, 0.0);
  rounded_rect(cr, 0, 0, G::W, G::H, 30);
  cairo_set_source(cr, v);
  cairo_fill(cr);
  cairo_pattern_destroy(v);
  rounded_rect(cr, 1.5, 1.5, G::W - 3, G::H - 3, 29);
  stroke(cr, hex(0x1e0f07), 0.9, 3);
  rounded_rect(cr, 5, 5, G::W - 10, G::H - 10, 26);
  stroke(cr, pal::white, 0.10, 1.5);
}

void draw_diamond(cairo_t* cr, double cx, double cy, bool horizontalRail) {
  double a = horizontalRail ? 8 : 4.5, b = horizontalRail ? 4.5 : 8;
  cairo_move_to(cr, cx - a, cy);
  cairo_line_to(cr, cx, cy - b);
  cairo_line_to(cr, cx + a, cy);
  cairo_line_to(cr, cx, cy + b);
  cairo_close_path(cr);
  set(cr, darken(pal::woodDark, 0.4), 0.6);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(cx - a, cy - b, cx + a, cy + b);
  stop(g, 0, pal::white);
  stop(g, 0.5, pal::pearl);
  stop(g, 1, hex(0xcfc3a8));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace

void draw_pocket_hole(cairo_t* cr, double cx, double cy, double r, bool withPlate) {
  if (withPlate) {
    // Leather liner around the hole, cut into rail and bed.
    cairo_arc(cr, cx, cy, r + 9, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, cy - 4, r, cx, cy, r + 9);
    stop(p, 0, hex(0x2a1d14));
    stop(p, 1, hex(0x120b07));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_pattern_t* h = cairo_pattern_create_radial(cx + r * 0.18, cy + r * 0.22, r * 0.1, cx, cy, r);
  stop(h, 0, hex(0x000000));
  stop(h, 0.7, hex(0x050505));
  stop(h, 1, hex(0x242424));
  cairo_set_source(cr, h);
  cairo_fill(cr);
  cairo_pattern_destroy(h);
  // The inner wall facing the light, and a thin light rim on the far edge, so the hole reads as
  // a hole and not as a black disc. The wall stays a narrow crescent: a ball that reaches the
  // pocket's capture point is already over the dark.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_arc(cr, cx - r * 0.16, cy - r * 0.19, r * 1.02, 0, 2 * M_PI);
  cairo_arc_negative(cr, cx, cy, r + 2, 2 * M_PI, 0);
  set(cr, hex(0x3a2c22), 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_arc(cr, cx, cy, r - 1.2, M_PI * 1.05, M_PI * 1.95);
  stroke(cr, pal::white, 0.10, 1.6);
}

void draw_table(cairo_t* cr, double pixelScale) {
  cairo_save(cr);
  draw_wood(cr);

  // Felt bed inside the rails.
  cairo_surface_t* felt = make_felt(G::W, G::H, pixelScale);
  cairo_pattern_t* fp = cairo_pattern_create_for_surface(felt);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, pixelScale, pixelScale);
  cairo_pattern_set_matrix(fp, &m);
  cairo_rectangle(cr, G::RAIL, G::RAIL, G::W - 2 * G::RAIL, G::H - 2 * G::RAIL);
  cairo_set_source(cr, fp);
  cairo_fill(cr);
  cairo_pattern_destroy(fp);
  cairo_surface_destroy(felt);

  // Markings: head string, head spot, centre spot, foot spot.
  const double midY = (G::T + G::B) / 2, len = G::R - G::L;
  set(cr, pal::white, 0.10);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, G::L + len / 4, G::T + 6);
  cairo_line_to(cr, G::L + len / 4, G::B - 6);
  cairo_stroke(cr);
  for (double fx : {0.25, 0.5, 0.75}) {
    cairo_arc(cr, G::L + len * fx, midY, fx == 0.5 ? 3 : 4, 0, 2 * M_PI);
    set(cr, pal::white, 0.45);
    cairo_fill(cr);
  }

  // Pockets, then the cushions' shadows and the cushions over the jaw tips.
  // The holes are cut into the rails; a thin strip of wood stays on the table's outer edge.
  cairo_save(cr);
  cairo_rectangle(cr, 4, 4, G::W - 8, G::H - 8);
  cairo_clip(cr);
  for (int i = 0; i < 6; ++i) {
    const G::Circle hole = G::drawn_hole(i);
    draw_pocket_hole(cr, hole.x, hole.y, hole.r, true);
  }
  cairo_restore(cr);
  for (size_t i = 0; i < kCushions.size(); ++i) {
    double ox = i == 4 ? 1 : i == 5 ? -1 : 0, oy = i < 2 ? 1 : (i < 4 ? -1 : 0);
    for (int k = 1; k <= 4; ++k) {
      path_poly(cr, kCushions[i], ox * k * 2.2, oy * k * 2.2);
      set(cr, pal::ink, 0.09);
      cairo_fill(cr);
    }
  }
  for (size_t i = 0; i < kCushions.size(); ++i) {
    const auto& q = kCushions[i];
    path_poly(cr, q);
    // Back (on the rail) darker, nose lighter, measured across the nose line.
    double nx = q[2].x - q[1].x, ny = q[2].y - q[1].y, nl = std::hypot(nx, ny);
    double px = -ny / nl, py = nx / nl;  // normal of the nose
    double mx = (q[1].x + q[2].x) / 2, my = (q[1].y + q[2].y) / 2;
    double bx = (q[0].x + q[3].x) / 2, by = (q[0].y + q[3].y) / 2;
    double depth = (bx - mx) * px + (by - my) * py;
    cairo_pattern_t* g = cairo_pattern_create_linear(mx + px * depth, my + py * depth, mx, my);
    stop(g, 0, darken(pal::cushion, 0.45));
    stop(g, 0.6, darken(pal::cushion, 0.08));
    stop(g, 1, lighten(pal::cushion, 0.10));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The nose and jaws catch the light.
    cairo_move_to(cr, q[0].x, q[0].y);
    cairo_line_to(cr, q[1].x, q[1].y);
    cairo_line_to(cr, q[2].x, q[2].y);
    cairo_line_to(cr, q[3].x, q[3].y);
    stroke(cr, lighten(pal::felt, 0.35), 0.55, 1.6);
  }

  // The seam where the cushions meet the wood.
  for (const auto& q : kCushions) {
    cairo_move_to(cr, q[3].x, q[3].y);
    cairo_line_to(cr, q[0].x, q[0].y);
  }
  stroke(cr, hex(0x140a04), 0.6, 2);

  // Diamonds (sights) on the rails.
  for (int k = 1; k < 8; ++k) {
    if (k == 4) continue;
    double x = G::L + len * k / 8;
    draw_diamond(cr, x, G::RAIL / 2, true);
    draw_diamond(cr, x, G::H - G::RAIL / 2, true);
  }
  for (int k = 1; k < 4; ++k) {
    double y = G::T + (G::B - G::T) * k / 4;
    draw_diamond(cr, G::RAIL / 2, y, false);
    draw_diamond(cr, G::W - G::RAIL / 2, y, false);
  }
  cairo_restore(cr);
}

}  // namespace resgen
