#pragma once
// Afx: the number, JSON and plane-geometry functions the whole game uses.
//
// The point functions work on any point type with members x and y that can be built as P{x, y}
// (aal::AGL_Point, or a test's own struct).

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class Afx {
 public:
  static constexpr int INT_MAX_VALUE = 2147483647;
  static constexpr int INT_MIN_VALUE = -2147483647 - 1;

  // The value read as a number in that base, rounded down (towards minus infinity) and held to
  // the int range: INT(-2.5) is -3. Text that is not a number gives 0.
  static int INT(double value);
  static int INT(std::string_view text, int base = 10);
  static int INT(const std::string& text, int base = 10) { return INT(std::string_view(text), base); }
  static int INT(const char* text, int base = 10) { return INT(std::string_view(text), base); }
  static int INT(const nlohmann::json& value, int base = 10);
  // The value read as a decimal number; none when it is not numeric.
  static std::optional<double> FLOAT(std::string_view text);
  static std::optional<double> FLOAT(const std::string& text) { return FLOAT(std::string_view(text)); }
  static std::optional<double> FLOAT(const char* text) { return FLOAT(std::string_view(text)); }
  static std::optional<double> FLOAT(const nlohmann::json& value);
  // The value as text, numbers in their shortest decimal form.
  static std::string STR(double value);
  static std::string STR(const nlohmann::json& value);
  // The numbers as STR writes them, comma-separated ("1,2.5"); none gives "".
  static std::string joinNumbers(const std::vector<double>& numbers);

  // The decoded JSON value, passed through toGameObj when convert is true. A text that is not
  // valid JSON gives null after a console line.
  static nlohmann::json parseJSON(std::string_view text, bool convert = true);
  static nlohmann::json toGameObj(const nlohmann::json& v);

  // floor(x * 10^places + 0.5) / 10^places: halves go up.
  static double toFixed(double x, int places = 2);
  // Copies each member of source whose name target lacks; target's members stay.
  static void fillInto(const nlohmann::json& source, nlohmann::json& target);

  // The third corner C of the triangle A, B, C with the angles alpha at A and beta at B (degrees),
  // on the left of A->B when side is true (y down). alpha + beta must stay below 180.
  template <class P>
  static P getCBy(const P& a, const P& b, double alpha, double beta, bool side) {
    const double rad = M_PI / 180;
    const double gamma = 180 - alpha - beta;
    const double d = distanceOfPoints(a, b);
    const double ac = d * std::sin(beta * rad) / std::sin(gamma * rad);
    const double along = ac * std::cos(alpha * rad);
    const double h = std::sqrt(ac * ac - along * along);
    const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
    const double fx = a.x + ux * along, fy = a.y + uy * along;
    return side ? P{fx - uy * h, fy + ux * h} : P{fx + uy * h, fy - ux * h};
  }
  // Foot of the perpendicular from p onto the line through a and b; a itself when a and b meet.
  template <class P>
  static P getFootPointBy(const P& p, const P& a, const P& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    if (std::fabs(dx) < 1e-8 && std::fabs(dy) < 1e-8) return a;
    const double u = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    return P{a.x + u * dx, a.y + u * dy};
  }
  // The point (1 - t)^2 P0 + 2t(1 - t) P1 + t^2 P2 of a quadratic Bezier curve.
  template <class P>
  static P getBezierPoint(double x0, double y0, double x1, double y1, double x2, double y2, double t) {
    const double u = 1 - t;
    return P{u * u * x0 + 2 * t * u * x1 + t * t * x2, u * u * y0 + 2 * t * u * y1 + t * t * y2};
  }
  template <class P>
  static P clonePoint(const P& p) {
    return P{p.x, p.y};
  }
  template <class P>
  static P subtractPoint(const P& a, const P& b) {
    return P{a.x - b.x, a.y - b.y};
  }
  template <class P>
  static double lengthOfPoint(const P& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
  }
  template <class P>
  static double distanceOfPoints(const P& a, const P& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
  }
  // Scales p in place to the length; p must not be the zero point.
  template <class P>
  static P& normalizePoint(P& p, double length = 1) {
    const double l = lengthOfPoint(p);
    p.x = p.x * length / l;
    p.y = p.y * length / l;
    return p;
  }
};

}  // namespace game
