#pragma once
// The larger pictures of the preload list: nine-slice panels, the help pages and wallpapers.

#include "Canvas.h"

#include <string>
#include <vector>

namespace resgen {

struct PanelDef {
  std::string file;    // e.g. "image9_1.png"
  double w, h;         // design units
  int insetX, insetY;  // nine-slice borders in design units (left = right, top = bottom)
  std::string purpose;
};

const std::vector<PanelDef>& panel_defs();
// Draws panel `index` (0-based) at `scale` pixels per design unit.
Image make_panel(size_t index, double scale);

// help_1..3 (page 1-3) and wallpaper_1..2, at `scale`.
constexpr double HELP_W = 1200, HELP_H = 600;
constexpr double WALL_W = 1920, WALL_H = 1080;
Image make_help(int page, double scale, const Fonts& fonts);
Image make_wallpaper(int which, double scale, const Fonts& fonts);

}  // namespace resgen
