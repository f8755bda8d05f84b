#include "SingleArt.h"

#include "BallArt.h"
#include "Paint.h"

#include <cmath>

namespace resgen {

namespace {

// A rounded glass plate with a rim; the score plate gets a gold rim and a warmer glass.
void draw_plate(cairo_t* cr, double w, double h, bool gold) {
  const double r = h * 0.42;
  rounded_rect(cr, 3, 3, w - 6, h - 6, r);
  fill_vertical(cr, 3, h - 3, gold ? hex(0x2c4a66) : pal::navyLight, 0.9, pal::navy, 0.9);
  stroke(cr, gold ? pal::gold : pal::white, gold ? 0.9 : 0.28, gold ? 3 : 2);
  // A soft highlight along the top edge.
  rounded_rect(cr, 10, 7, w - 20, h * 0.38, r * 0.7);
  fill_vertical(cr, 7, 7 + h * 0.38, pal::white, 0.16, pal::white, 0.0);
  cairo_new_path(cr);
  // The socket of the icon at the left end.
  cairo_arc(cr, h / 2 + 4, h / 2, h / 2 - 10, 0, 2 * M_PI);
  set(cr, pal::ink, 0.45);
  cairo_fill_preserve(cr);
  stroke(cr, gold ? pal::gold : pal::white, gold ? 0.7 : 0.2, 2);
}

// Icons fill a 64 x 64 box.
void draw_score_icon(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 58);
  stop(g, 0, hex(0xffe48a));
  stop(g, 1, hex(0xd0901e));
  star(cr, 32, 34, 28, 12, 5);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  set(cr, hex(0x7a4e10), 0.9);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  star(cr, 29, 29, 8, 3.5, 5);
  set(cr, pal::white, 0.55);
  cairo_fill(cr);
}

void draw_shots_icon(cairo_t* cr, const Fonts& f) {
  // A cue coming in from the lower left at the cue ball.
  cairo_save(cr);
  cairo_translate(cr, 40, 26);
  cairo_rotate(cr, M_PI * 0.78);
  cairo_move_to(cr, 16, -2.5);
  cairo_line_to(cr, 60, -5);
  cairo_line_to(cr, 60, 5);
  cairo_line_to(cr, 16, 2.5);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(16, 0, 60, 0);
  stop(g, 0, pal::pearl);
  stop(g, 0.12, pal::pearl);
  stop(g, 0.13, pal::woodLight);
  stop(g, 1, pal::woodDark);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_rectangle(cr, 13, -2.5, 3, 5);
  set(cr, pal::blue);
  cairo_fill(cr);
  cairo_restore(cr);
  draw_flat_ball(cr, f, 0, 40, 24, 15);
}

void draw_pots_icon(cairo_t* cr, const Fonts& f) {
  // A ball dropping into a pocket.
  cairo_save(cr);
  cairo_translate(cr, 32, 46);
  cairo_scale(cr, 1, 0.45);
  cairo_arc(cr, 0, 0, 24, 0, 2 * M_PI);
  cairo_restore(cr);
  set(cr, pal::ink, 0.95);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 32, 46);
  cairo_scale(cr, 1, 0.45);
  cairo_arc(cr, 0, 0, 26, 0, 2 * M_PI);
  cairo_restore(cr);
  stroke(cr, pal::woodLight, 1, 3);
  cairo_save(cr);
  // Only the part of the ball above the pocket's far rim shows.
  cairo_rectangle(cr, 0, 0, 64, 46);
  cairo_clip(cr);
  draw_flat_ball(cr, f, 9, 32, 30, 16);
  cairo_restore(cr);
}

// Fifteen small balls racked in a triangle, the apex down, on a gold-rimmed dark shield.
void draw_emblem(cairo_t* cr, const Fonts& f, double w, double h) {
  const double cx = w / 2;
  cairo_move_to(cr, cx, h - 2);
  cairo_line_to(cr, 6, 8);
  cairo_line_to(cr, w - 6, 8);
  cairo_close_path(cr);
  fill_vertical(cr, 8, h, hex(0x1c5f3a), 1, pal::feltDark, 1);
  set(cr, pal::gold);
  cairo_set_line_width(cr, 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  static constexpr int ORDER[5][5] = {
      {11, 6, 13, 4, 15}, {7, 12, 2, 9, 0}, {14, 8, 3, 0, 0}, {5, 10, 0, 0, 0}, {1, 0, 0, 0, 0}};
  const double r = h * 0.095, dx = 2.05 * r, dy = 1.76 * r;
  const double top = 8 + r + 3;
  for (int row = 0; row < 5; ++row) {
    const int n = 5 - row;
    for (int i = 0; i < n; ++i) {
      const double x = cx + (i - (n - 1) / 2.0) * dx;
      draw_flat_ball(cr, f, ORDER[row][i], x, top + row * dy, r);
    }
  }
}

}  // namespace

void add_single_frames(std::vector<FrameDef>& frames) {
  auto add = [&](std::string name, double w, double h, std::string purpose,
                 std::function<void(cairo_t*, const Fonts&)> draw) {
    frames.push_back({std::move(name), w, h, std::move(purpose), std::move(draw)});
  };
  add("single_plate", 400, 88, "single mode: shots and pocketed-balls plate (icon socket at the left end)",
      [](cairo_t* cr, const Fonts&) { draw_plate(cr, 400, 88, false); });
  add("single_score_plate", 560, 96, "single mode: score plate, gold rim (icon socket at the left end)",
      [](cairo_t* cr, const Fonts&) { draw_plate(cr, 560, 96, true); });
  add("single_icon_score", 64, 64, "single mode: score icon (gold star), in the score plate's socket",
      [](cairo_t* cr, const Fonts&) { draw_score_icon(cr); });
  add("single_icon_shots", 64, 64, "single mode: shots icon (cue at the cue ball)",
      [](cairo_t* cr, const Fonts& f) { draw_shots_icon(cr, f); });
  add("single_icon_pots", 64, 64, "single mode: pocketed-balls icon (ball dropping into a pocket)",
      [](cairo_t* cr, const Fonts& f) { draw_pots_icon(cr, f); });
  add("single_emblem", 280, 132, "single end screen: cleared-rack emblem on the title ribbon",
      [](cairo_t* cr, const Fonts& f) { draw_emblem(cr, f, 280, 132); });
}

}  // namespace resgen
