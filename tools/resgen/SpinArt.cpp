#include "SpinArt.h"

#include <cmath>

#include "Paint.h"

namespace resgen {

namespace {

// A lit cue ball of radius r at (cx, cy): ivory with a soft shadow side and a highlight up left.
void cue_ball(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx + r * 0.04, cy + r * 0.07, r * 1.02, 0, 2 * M_PI);
  set(cr, pal::ink, 0.45);
  cairo_fill(cr);
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
  stop(body, 0, pal::white);
  stop(body, 0.55, hex(0xf1ece0));
  stop(body, 1, hex(0xb9b2a4));
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  cairo_pattern_t* shine =
      cairo_pattern_create_radial(cx - r * 0.38, cy - r * 0.42, 0, cx - r * 0.38, cy - r * 0.42, r * 0.3);
  stop(shine, 0, pal::white, 0.9);
  stop(shine, 1, pal::white, 0);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, shine);
  cairo_fill(cr);
  cairo_pattern_destroy(shine);
}

}  // namespace

void add_spin_frames(std::vector<FrameDef>& f) {
  f.push_back({"spin_ball_small", 96, 96,
               "spin control on the panel: a small cue ball in a gold ring; the tip's dot sits on it "
               "(ball radius 36 around the centre)",
               [](cairo_t* cr, const Fonts&) {
                 cairo_arc(cr, 48, 48, 46, 0, 2 * M_PI);
                 set(cr, pal::navy, 0.85);
                 cairo_fill_preserve(cr);
                 stroke(cr, pal::gold, 1, 3);
                 cue_ball(cr, 48, 48, 36);
               }});
  f.push_back({"spin_ball_large", 480, 480,
               "spin board: a large cue ball (radius 216 around the centre) with cross hairs and the "
               "miscue circle at half its radius, inside which the tip may be placed",
               [](cairo_t* cr, const Fonts&) {
                 const double c = 240, r = 216;
                 cue_ball(cr, c, c, r);
                 set(cr, pal::navyLight, 0.35);
                 cairo_set_line_width(cr, 2);
                 cairo_move_to(cr, c - r * 0.92, c);
                 cairo_line_to(cr, c + r * 0.92, c);
                 cairo_move_to(cr, c, c - r * 0.92);
                 cairo_line_to(cr, c, c + r * 0.92);
                 cairo_stroke(cr);
                 // The miscue circle: beyond it the tip would slide off.
                 cairo_arc(cr, c, c, r * 0.5, 0, 2 * M_PI);
                 set(cr, pal::blue, 0.10);
                 cairo_fill(cr);
                 double dash[] = {14, 9};
                 cairo_set_dash(cr, dash, 2, 0);
                 cairo_arc(cr, c, c, r * 0.5, 0, 2 * M_PI);
                 stroke(cr, pal::blueDark, 0.85, 4);
                 cairo_set_dash(cr, nullptr, 0, 0);
                 // Small marks for follow (top), draw (bottom) and side.
                 for (int i = 0; i < 4; ++i) {
                   const double a = i * M_PI / 2;
                   arrow_head(cr, c + std::cos(a) * r * 0.72, c + std::sin(a) * r * 0.72, a * 180 / M_PI, 22,
                              26);
                   set(cr, pal::navyLight, 0.45);
                   cairo_fill(cr);
                 }
               }});
  f.push_back({"spin_dot", 36, 36,
               "where the cue tip meets the ball: a red dot with a white rim (centre on the spot)",
               [](cairo_t* cr, const Fonts&) {
                 cairo_arc(cr, 18, 19, 15, 0, 2 * M_PI);
                 set(cr, pal::ink, 0.45);
                 cairo_fill(cr);
                 cairo_arc(cr, 18, 18, 14, 0, 2 * M_PI);
                 set(cr, pal::white);
                 cairo_fill(cr);
                 cairo_arc(cr, 18, 18, 10.5, 0, 2 * M_PI);
                 cairo_pattern_t* g = cairo_pattern_create_radial(15, 14, 1, 18, 18, 11);
                 stop(g, 0, lighten(pal::red, 0.35));
                 stop(g, 1, hex(0x9c2a22));
                 cairo_set_source(cr, g);
                 cairo_fill(cr);
                 cairo_pattern_destroy(g);
               }});
}

}  // namespace resgen
