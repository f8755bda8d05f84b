#include "PanelArt.h"

#include "BallArt.h"
#include "Paint.h"
#include "SheetArt.h"
#include "TableArt.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

void draw_panel(cairo_t* cr, size_t i, double w, double h) {
  switch (i) {
    case 0:  // dialog panel
      rounded_rect(cr, 3, 3, w - 6, h - 6, 40);
      fill_vertical(cr, 0, h, pal::navyLight, 0.97, pal::navy, 0.97);
      stroke(cr, pal::gold, 0.9, 4);
      rounded_rect(cr, 12, 12, w - 24, h - 24, 32);
      stroke(cr, pal::white, 0.12, 2);
      break;
    case 1:    // primary button (green)
    case 5: {  // secondary button (blue)
      Rgb base = i == 1 ? pal::green : pal::blue;
      // Corner radii stay inside the nine-slice borders so that stretching never bends them.
      rounded_rect(cr, 2, 8, w - 4, h - 10, 26);
      set(cr, darken(base, 0.55));
      cairo_fill(cr);
      rounded_rect(cr, 2, 2, w - 4, h - 10, 26);
      fill_vertical(cr, 2, h - 8, lighten(base, 0.2), 1, darken(base, 0.2), 1);
      stroke(cr, lighten(base, 0.5), 0.9, 2.5);
      rounded_rect(cr, 8, 6, w - 16, (h - 10) * 0.42, 20);
      fill_vertical(cr, 6, (h - 10) * 0.5, pal::white, 0.3, pal::white, 0.0);
      cairo_new_path(cr);
      break;
    }
    case 2:  // dark strip
      rounded_rect(cr, 2, 2, w - 4, h - 4, 34);
      set(cr, hex(0x0b1118), 0.62);
      cairo_fill_preserve(cr);
      stroke(cr, pal::white, 0.16, 2);
      break;
    case 3:  // frame with an open centre
      rounded_rect(cr, 4, 4, w - 8, h - 8, 20);
      stroke(cr, pal::gold, 1, 6);
      rounded_rect(cr, 10, 10, w - 20, h - 20, 14);
      stroke(cr, hex(0x5a3a0a), 0.8, 2);
      break;
    case 4:  // toast pill
      rounded_rect(cr, 1, 1, w - 2, h - 2, 40);
      set(cr, hex(0x05080b), 0.8);
      cairo_fill_preserve(cr);
      stroke(cr, pal::white, 0.2, 1.5);
      break;
    case 6:  // title tab
      rounded_rect(cr, 2, 2, w - 4, h - 4, 24);
      fill_vertical(cr, 0, h, lighten(pal::gold, 0.15), 1, pal::goldDark, 1);
      stroke(cr, hex(0x5a3a0a), 1, 3);
      rounded_rect(cr, 9, 9, w - 18, h - 18, 17);
      stroke(cr, pal::white, 0.35, 1.5);
      break;
  }
}

}  // namespace

const std::vector<PanelDef>& panel_defs() {
  static const std::vector<PanelDef> defs = {
      {"image9_1.png", 144, 144, 48, 48,
       "dialog panel: navy glass with a gold border (menu, help, end screens)"},
      {"image9_2.png", 120, 96, 42, 36, "primary button: green pill"},
      {"image9_3.png", 96, 96, 36, 36, "dark translucent strip: heads-up bars, rows, captions"},
      {"image9_4.png", 96, 96, 30, 30, "gold frame with an open centre: level pictures, highlights"},
      {"image9_5.png", 96, 96, 42, 42, "toast background: dark pill"},
      {"image9_6.png", 120, 96, 42, 36, "secondary button: blue pill"},
      {"image9_7.png", 144, 96, 48, 36, "title tab: gold plate for headings"},
  };
  return defs;
}

Image make_panel(size_t index, double scale) {
  const PanelDef& d = panel_defs()[index];
  Canvas c(px(d.w, scale), px(d.h, scale), scale);
  draw_panel(c.cr(), index, d.w, d.h);
  return c.to_image();
}

namespace {

// A zoomed corner of the table as the help pages' stage.
void help_stage(cairo_t* cr, double scale) {
  cairo_rectangle(cr, 0, 0, HELP_W, HELP_H);
  set(cr, hex(0x0d1620));
  cairo_fill(cr);
  cairo_save(cr);
  rounded_rect(cr, 0, 0, HELP_W, HELP_H, 0);
  cairo_clip(cr);
  cairo_save(cr);
  // Show the left two thirds of the table at 1.0.
  cairo_translate(cr, -30, -20);
  draw_table(cr, scale);
  cairo_restore(cr);
  cairo_restore(cr);
}

void guide_line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  double dash[] = {14, 10};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  stroke(cr, pal::white, 0.85, 3);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void curved_arrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, Rgb c) {
  cairo_arc(cr, cx, cy, r, a0 * M_PI / 180, a1 * M_PI / 180);
  set(cr, c, 0.95);
  cairo_set_line_width(cr, 8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  double ea = a1 * M_PI / 180;
  arrow_head(cr, cx + r * std::cos(ea), cy + r * std::sin(ea), a1 + 90 + 8, 30, 34);
  cairo_fill(cr);
}

}  // namespace

Image make_help(int page, double scale, const Fonts& fonts) {
  Canvas c(px(HELP_W, scale), px(HELP_H, scale), scale);
  cairo_t* cr = c.cr();
  help_stage(cr, scale);
  const double R = TableGeometry::BALL_R * 1.6;  // balls shown a little larger than life
  auto shadow = [&](double x, double y) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x + 6, y + 8, 2, x + 6, y + 8, R * 1.3);
    stop(p, 0, pal::ink, 0.55);
    stop(p, 1, pal::ink, 0);
    cairo_arc(cr, x + 6, y + 8, R * 1.3, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  };
  if (page == 1) {
    // Aim by dragging: cue ball, guide to a ghost ball, object ball heading for the pocket.
    double cbx = 700, cby = 400, obx = 330, oby = 210;
    double px0 = 24, py0 = 34;  // the top-left pocket in this view
    double dx = obx - px0, dy = oby - py0, d = std::hypot(dx, dy);
    double gx = obx + dx / d * 2 * R, gy = oby + dy / d * 2 * R;
    shadow(obx, oby);
    shadow(cbx, cby);
    guide_line(cr, cbx, cby, gx, gy);
    cairo_arc(cr, gx, gy, R, 0, 2 * M_PI);
    stroke(cr, pal::white, 0.7, 3);
    guide_line(cr, obx, oby, obx - dx / d * 150, oby - dy / d * 150);
    draw_flat_ball(cr, fonts, 3, obx, oby, R);
    draw_flat_ball(cr, fonts, 0, cbx, cby, R);
    double ang = std::atan2(cby - gy, cbx - gx) * 180 / M_PI;
    cairo_save(cr);
    cairo_translate(cr, cbx, cby);
    cairo_rotate(cr, ang * M_PI / 180);
    draw_cue_stick(cr, R + 14, 0, 640, 26);
    cairo_restore(cr);
    curved_arrow(cr, cbx, cby, 150, 110, 200, pal::gold);
    draw_finger(cr, cbx - 150 * std::cos(M_PI * 70 / 180) + 4, cby + 150 * std::sin(M_PI * 70 / 180), 110);
  } else if (page == 2) {
    // Curve rule on the left, cue ball with spin in the middle, power bar on the right.
    cairo_rectangle(cr, 0, 0, HELP_W, HELP_H);
    set(cr, hex(0x0d1620), 0.55);
    cairo_fill(cr);
    draw_curve_rule(cr, 150, 70, 96, 460);
    double ruleH = std::floor(460 * 0.77), ruleT = std::floor((460 - ruleH) / 2);
    double py = 70 + ruleT + ruleH * 0.72;
    draw_curve_pointer(cr, 132, py - 18, 132, 36);
    curved_arrow(cr, 198, 300, 120, -40, 40, pal::gold);
    draw_finger(cr, 300, py, 100);
    // The ball shows where the tip meets it.
    shadow(600, 300);
    draw_flat_ball(cr, fonts, 0, 600, 300, 110);
    cairo_arc(cr, 600, 300 + 110 * 0.44, 16, 0, 2 * M_PI);
    set(cr, pal::red);
    cairo_fill(cr);
    cairo_arc(cr, 600, 300, 110, 0, 2 * M_PI);
    stroke(cr, pal::white, 0.35, 2);
    draw_power_frame(cr, 930, 40, 132, 520);
    cairo_save(cr);
    cairo_rectangle(cr, 930 + 24, 40 + 36 * 520 / 660.0, 60, 588 * 520 / 660.0);
    cairo_clip(cr);
    cairo_translate(cr, 930 + 54, 40 + 36 * 520 / 660.0 + 150);
    cairo_rotate(cr, M_PI / 2);
    draw_cue_stick(cr, 0, 0, 560, 34);
    cairo_restore(cr);
    set(cr, pal::gold);
    cairo_move_to(cr, 1120, 150);
    cairo_line_to(cr, 1120, 420);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    arrow_head(cr, 1120, 470, 90, 50, 50);
    cairo_fill(cr);
    draw_finger(cr, 996, 260, 110);
  } else {
    // Ball in hand: the board around the cue ball, dragged to a new spot, then OK.
    double x0 = 330, y0 = 300, x1 = 700, y1 = 260;
    shadow(900, 420);
    draw_flat_ball(cr, fonts, 5, 900, 420, R);
    cairo_arc(cr, x0, y0, R, 0, 2 * M_PI);
    set(cr, pal::white, 0.45);
    double dash[] = {8, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    guide_line(cr, x0 + R + 10, y0 - 4, x1 - 130, y1 + 10);
    arrow_head(cr, x1 - 110, y1 + 8, -6, 36, 34);
    set(cr, pal::gold);
    cairo_fill(cr);
    draw_move_ring(cr, x1, y1, 130);
    shadow(x1, y1);
    draw_flat_ball(cr, fonts, 0, x1, y1, R);
    draw_finger(cr, x1 + 40, y1 + 70, 110);
    // The confirm button.
    cairo_arc(cr, x1 + 190, y1 - 110, 46, 0, 2 * M_PI);
    set(cr, pal::greenDark);
    cairo_fill(cr);
    cairo_arc(cr, x1 + 190, y1 - 113, 44, 0, 2 * M_PI);
    set(cr, pal::green);
    cairo_fill(cr);
    draw_icon(cr, "ok", x1 + 190, y1 - 113, 54, fonts);
  }
  // Soft vignette to frame the page.
  cairo_pattern_t* v = cairo_pattern_create_radial(HELP_W / 2, HELP_H / 2, HELP_H * 0.45, HELP_W / 2,
                                                   HELP_H / 2, HELP_W * 0.62);
  stop(v, 0, pal::ink, 0);
  stop(v, 1, pal::ink, 0.45);
  cairo_rectangle(cr, 0, 0, HELP_W, HELP_H);
  cairo_set_source(cr, v);
  cairo_fill(cr);
  cairo_pattern_destroy(v);
  return c.to_image();
}

Image make_wallpaper(int which, double scale, const Fonts& fonts) {
  Canvas c(px(WALL_W, scale), px(WALL_H, scale), scale);
  cairo_t* cr = c.cr();
  // A dim hall: deep blue-green, lit from above.
  cairo_rectangle(cr, 0, 0, WALL_W, WALL_H);
  fill_vertical(cr, 0, WALL_H, which == 1 ? hex(0x10222e) : hex(0x0e1a22), 1,
                which == 1 ? hex(0x060b10) : hex(0x05090c), 1);
  cairo_new_path(cr);
  // Fine diagonal pattern like a fabric wall covering.
  cairo_save(cr);
  set(cr, pal::white, which == 1 ? 0.018 : 0.025);
  cairo_set_line_width(cr, 2);
  for (double x = -WALL_H; x < WALL_W; x += 36) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + WALL_H, WALL_H);
    cairo_move_to(cr, x + WALL_H, 0);
    cairo_line_to(cr, x, WALL_H);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  // Warm pools of light from the lamps.
  std::vector<double> lamps =
      which == 1 ? std::vector<double>{WALL_W * 0.3, WALL_W * 0.7} : std::vector<double>{WALL_W * 0.5};
  for (double lx : lamps) {
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, -WALL_H * 0.1, 20, lx, WALL_H * 0.25, WALL_H * 0.9);
    stop(p, 0, hex(0xffe2a8), which == 1 ? 0.22 : 0.14);
    stop(p, 1, hex(0xffe2a8), 0);
    cairo_rectangle(cr, 0, 0, WALL_W, WALL_H);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The lamp shade, on the home screen only: behind the table it would crowd the heads-up bar.
    if (which != 1) continue;
    cairo_move_to(cr, lx - 90, 0);
    cairo_line_to(cr, lx + 90, 0);
    cairo_line_to(cr, lx + 130, 54);
    cairo_line_to(cr, lx - 130, 54);
    cairo_close_path(cr);
    set(cr, hex(0x163a2a));
    cairo_fill(cr);
    cairo_rectangle(cr, lx - 130, 50, 260, 6);
    set(cr, pal::gold, 0.8);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, lx, 58);
    cairo_scale(cr, 1, 0.25);
    cairo_arc(cr, 0, 0, 110, 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, hex(0xfff4d6), 0.85);
    cairo_fill(cr);
  }
  if (which == 1) {
    // Home: the near end of a table in perspective under the lamps, a rack waiting for the break.
    const double farY = WALL_H * 0.46, farL = WALL_W * 0.1, farR = WALL_W * 0.9;
    const double nearY = WALL_H * 1.3, nearL = -WALL_W * 0.35, nearR = WALL_W * 1.35;
    auto bed = [&](double inset) {
      cairo_move_to(cr, farL + inset, farY + inset * 0.5);
      cairo_line_to(cr, farR - inset, farY + inset * 0.5);
      cairo_line_to(cr, nearR - inset * 2, nearY);
      cairo_line_to(cr, nearL + inset * 2, nearY);
      cairo_close_path(cr);
    };
    // Wooden frame and the bed of felt inside it.
    bed(-42);
    fill_vertical(cr, farY - 40, farY + 10, pal::woodLight, 1, pal::woodDark, 1);
    cairo_new_path(cr);
    cairo_save(cr);
    bed(0);
    cairo_clip(cr);
    cairo_surface_t* felt = make_felt(WALL_W, WALL_H, scale);
    cairo_pattern_t* fp = cairo_pattern_create_for_surface(felt);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, scale, scale);
    cairo_pattern_set_matrix(fp, &m);
    cairo_set_source(cr, fp);
    cairo_paint(cr);
    cairo_pattern_destroy(fp);
    cairo_surface_destroy(felt);
    // Far cushion, and the lamps' light on the cloth.
    cairo_move_to(cr, farL, farY);
    cairo_line_to(cr, farR, farY);
    cairo_line_to(cr, farR + 14, farY + 22);
    cairo_line_to(cr, farL - 14, farY + 22);
    cairo_close_path(cr);
    set(cr, darken(pal::cushion, 0.3));
    cairo_fill(cr);
    for (double lx : lamps) {
      cairo_save(cr);
      cairo_translate(cr, lx, WALL_H * 0.68);
      cairo_scale(cr, 1.6, 0.75);
      cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 10, 0, 0, WALL_H * 0.45);
      stop(p, 0, hex(0xfff0c8), 0.22);
      stop(p, 1, hex(0xfff0c8), 0);
      cairo_arc(cr, 0, 0, WALL_H * 0.45, 0, 2 * M_PI);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_restore(cr);
    }
    cairo_pattern_t* depth = cairo_pattern_create_linear(0, farY, 0, WALL_H);
    stop(depth, 0, pal::ink, 0.45);
    stop(depth, 0.4, pal::ink, 0);
    cairo_rectangle(cr, 0, farY, WALL_W, WALL_H - farY);
    cairo_set_source(cr, depth);
    cairo_fill(cr);
    cairo_restore(cr);

    // The rack, foreshortened: rows recede, balls shrink a little with distance.
    const int order[15] = {1, 9, 2, 10, 8, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
    struct B {
      double x, y, r;
      int n;
    };
    std::vector<B> balls;
    int k = 0;
    const double ax = WALL_W * 0.66, ay = WALL_H * 0.74, r0 = 44;
    for (int row = 0; row < 5; ++row)
      for (int i = 0; i <= row; ++i) {
        double depthK = 1 - row * 0.06;
        double r = r0 * depthK;
        balls.push_back({ax + (i - row / 2.0) * 2.02 * r, ay - row * 1.74 * r0 * 0.62, r, order[k++]});
      }
    balls.push_back({WALL_W * 0.34, WALL_H * 0.86, r0 * 1.08, 0});
    std::sort(balls.begin(), balls.end(), [](const B& a, const B& b) { return a.y < b.y; });
    for (const B& b : balls) {
      cairo_save(cr);
      cairo_translate(cr, b.x + b.r * 0.35, b.y + b.r * 0.85);
      cairo_scale(cr, 1.35, 0.45);
      cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 2, 0, 0, b.r * 1.2);
      stop(p, 0, pal::ink, 0.7);
      stop(p, 1, pal::ink, 0);
      cairo_arc(cr, 0, 0, b.r * 1.2, 0, 2 * M_PI);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_restore(cr);
    }
    for (const B& b : balls) draw_flat_ball(cr, fonts, b.n, b.x, b.y, b.r);
    // The cue, aimed at the rack from the near left.
    const B& cue = *std::find_if(balls.begin(), balls.end(), [](const B& b) { return b.n == 0; });
    double ang = std::atan2(cue.y - ay, cue.x - ax);
    cairo_save(cr);
    cairo_translate(cr, cue.x, cue.y);
    cairo_rotate(cr, ang);
    draw_cue_stick(cr, cue.r + 22, 0, 1300, 40);
    cairo_restore(cr);
  }
  // Vignette.
  cairo_pattern_t* v = cairo_pattern_create_radial(WALL_W / 2, WALL_H * 0.45, WALL_H * 0.4, WALL_W / 2,
                                                   WALL_H / 2, WALL_W * 0.7);
  stop(v, 0, pal::ink, 0);
  stop(v, 1, pal::ink, 0.6);
  cairo_rectangle(cr, 0, 0, WALL_W, WALL_H);
  cairo_set_source(cr, v);
  cairo_fill(cr);
  cairo_pattern_destroy(v);
  return c.to_image();
}

}  // namespace resgen
