#pragma once
// The table picture: felt, cushions, pockets, rails and diamonds, drawn on the fixed geometry
// of the table (design units, y down, origin at the table's top-left corner).

#include <array>

#include <cairo.h>

namespace resgen {

struct TableGeometry {
  static constexpr double W = 1800, H = 972;                  // the table's whole extent
  static constexpr double L = 72, T = 72, R = 1728, B = 900;  // cushion lines
  static constexpr double RAIL = 48;                          // the rail's inner edge from the outside
  static constexpr double BALL_R = 24;
  // holePoints: x, y, r, in the order the physics world reports pots.
  static constexpr std::array<std::array<double, 3>, 6> holes = {
      {{54, 54, 24}, {1746, 54, 24}, {1746, 918, 24}, {54, 918, 24}, {900, 42, 24}, {900, 930, 24}}};
  // Radius of the dark hole drawn for a corner and a middle pocket.
  static constexpr double CORNER_HOLE = 38.4, SIDE_HOLE = 32;
  static bool is_corner(int i) { return i < 4; }
};

// Draws the whole table into cr, whose user space is design units; `pixelScale` is the number
// of pixels per design unit (for the felt grain, which is generated per pixel).
void draw_table(cairo_t* cr, double pixelScale);
// Felt cloth of designW x designH design units at pixelScale: light in the middle, darker at the
// edges, with a faint mottling and grain. An RGB24 surface the caller destroys.
cairo_surface_t* make_felt(double designW, double designH, double pixelScale);
// A single pocket hole centred on (cx, cy) with the given dark radius.
void draw_pocket_hole(cairo_t* cr, double cx, double cy, double r, bool withPlate);

}  // namespace resgen
