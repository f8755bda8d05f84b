#include "alib/Envir.h"

#include <cstdio>
#include <string>

#include "aal/AHB.h"
#include "alib/NumberText.h"

namespace alib {

std::string Envir::getISO_639_3166() {
  return aal::AHB::argv.locale;
}

double Envir::getBestScale(double sw, double sh, double gw, double gh) {
  const double rx = sw / gw, ry = sh / gh;
  if (rx == ry) return rx;
  const double smaller = rx < ry ? rx : ry;
  // Shortest form up to 14 significant digits, then its first five characters: the cut never
  // rounds up, so the design always fits.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", smaller);
  std::string text = std::string(buf).substr(0, 5);
  std::optional<double> v = parseDecimal(text);
  return v ? *v : smaller;
}

}  // namespace alib
