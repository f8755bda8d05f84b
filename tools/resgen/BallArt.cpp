#include "BallArt.h"

#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace resgen {

namespace {

struct Vec {
  double x, y, z;
};
double dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec norm(Vec a) {
  double l = std::sqrt(dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

Rgb ball_colour(int n) {
  switch (n % 8) {
    case 1:
      return hex(0xf6c324);  // yellow
    case 2:
      return hex(0x1f4fb4);  // blue
    case 3:
      return hex(0xd42a22);  // red
    case 4:
      return hex(0x5b2a91);  // purple
    case 5:
      return hex(0xf07318);  // orange
    case 6:
      return hex(0x17834a);  // green
    case 7:
      return hex(0x7d2318);  // maroon
    default:
      return hex(0x15161a);  // black
  }
}

// The number printed in the discs, as a coverage tile covering [-ext, ext]^2 of the disc's
// tangent plane (y up).
struct NumberTile {
  static constexpr int N = 160;
  double ext = 0;
  std::vector<float> alpha;

  double sample(double tx, double ty) const {
    double fx = (tx / ext * 0.5 + 0.5) * N - 0.5, fy = (0.5 - ty / ext * 0.5) * N - 0.5;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    double ax = fx - x0, ay = fy - y0;
    auto at = [&](int x, int y) -> double {
      if (x < 0 || y < 0 || x >= N || y >= N) return 0;
      return alpha[size_t(y) * N + x];
    };
    return (at(x0, y0) * (1 - ax) + at(x0 + 1, y0) * ax) * (1 - ay) +
           (at(x0, y0 + 1) * (1 - ax) + at(x0 + 1, y0 + 1) * ax) * ay;
  }
};

// The pole rings of a stripe ball: angular radius from the pole, and half width.
constexpr double POLE_RING_R = 0.24, POLE_RING_W = 0.045;

// The number fills as much of its disc as it can: a ball is small on screen (a dozen pixels at
// the smallest class), so the digits are drawn as tall as fits, two digits are condensed rather
// than shrunk, and the strokes are thickened so that a 4 keeps its opening and never blurs into
// a 1.
NumberTile make_number_tile(const Fonts& fonts, const std::string& text, double ext) {
  NumberTile t;
  t.ext = ext;
  Canvas c(NumberTile::N, NumberTile::N);
  cairo_t* cr = c.cr();
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  const bool pair = text.size() > 1;
  const double embolden = NumberTile::N * 0.035;  // stroke width added round the glyphs, in pixels
  const double inkH = NumberTile::N * (pair ? 0.56 : 0.62) - embolden;
  const double maxW = NumberTile::N * (pair ? 0.70 : 0.62) - embolden;
  cairo_set_font_face(cr, fonts.bold());
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t te;
  cairo_text_extents(cr, text.c_str(), &te);
  const double sy = inkH / te.height, sx = std::min(sy, maxW / te.width);
  cairo_translate(cr, NumberTile::N / 2.0, NumberTile::N / 2.0);
  cairo_scale(cr, sx, sy);
  cairo_move_to(cr, -te.width / 2 - te.x_bearing, -te.height / 2 - te.y_bearing);
  cairo_text_path(cr, text.c_str());
  cairo_fill_preserve(cr);
  cairo_identity_matrix(cr);
  cairo_set_line_width(cr, embolden);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  Image img = c.to_image();
  t.alpha.resize(size_t(NumberTile::N) * NumberTile::N);
  for (int i = 0; i < NumberTile::N * NumberTile::N; ++i)
    t.alpha[size_t(i)] = img.rgba[size_t(i) * 4 + 3] / 255.0f;
  return t;
}

double smoothstep(double e0, double e1, double x) {
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Everything that decides a face's look at one direction of the sphere.
class FaceStyle {
 public:
  // discR: angular radius of the number discs; the flat pictures, shown small, use larger ones.
  FaceStyle(const Fonts& fonts, int face, double discR = 0.50) {
    bool bomb = face >= BOMB_FACE_BASE;
    int secs = face - BOMB_FACE_BASE;
    if (bomb) {
      _base = secs > 10 ? hex(0x34404e) : secs > 3 ? hex(0xa8231b) : hex(0xe0301e);
      _band = secs > 10 ? hex(0xf08c2a) : hex(0xffd23a);
      _stripe = true;
      _bandLat = 0.20;
      _ink = secs <= 5 ? hex(0xc81e14) : pal::ink;
      _text = std::to_string(secs);
    } else if (face == 0) {
      _base = hex(0xf7f3ea);
      _cue = true;
    } else {
      _stripe = face > 8;
      _base = _stripe ? hex(0xf7f3ea) : ball_colour(face);
      _band = ball_colour(face);
      _bandLat = 0.56;
      _ink = pal::ink;
      _text = std::to_string(face);
    }
    _discR = discR;
    if (!_text.empty()) _tile = make_number_tile(fonts, _text, std::tan(_discR) * 0.98);
  }

  // Colour at unit direction d (model space, y up); `aa` is the angular size of one sample.
  Rgb at(Vec d, double aa) const {
    Rgb c = _base;
    double lat = std::asin(std::clamp(d.y, -1.0, 1.0));
    if (_stripe) {
      double inBand = 1 - smoothstep(_bandLat - aa, _bandLat + aa, std::abs(lat));
      c = mix(c, _band, inBand);
      // A thin ring of the stripe's colour round each pole: a stripe ball rolled to show only its
      // white cap must not pass for the cue ball.
      const double fromPole = M_PI / 2 - std::abs(lat);
      const double inRing =
          1 - smoothstep(POLE_RING_W - aa, POLE_RING_W + aa, std::abs(fromPole - POLE_RING_R));
      c = mix(c, _band, inRing);
    }
    if (_cue) {
      static const Vec dots[4] = {norm({1, 1, 1}), norm({1, -1, -1}), norm({-1, 1, -1}), norm({-1, -1, 1})};
      for (const Vec& m : dots) {
        double ang = std::acos(std::clamp(dot(d, m), -1.0, 1.0));
        c = mix(c, hex(0xc8262a), 1 - smoothstep(0.085 - aa, 0.085 + aa, ang));
      }
      return c;
    }
    if (_text.empty()) return c;
    // Two discs: one facing the viewer (+z) and one on the far side (-z).
    for (int side = 0; side < 2; ++side) {
      Vec ctr = side == 0 ? Vec{0, 0, 1} : Vec{0, 0, -1};
      double cosA = dot(d, ctr);
      if (cosA <= 0) continue;
      double ang = std::acos(std::clamp(cosA, -1.0, 1.0));
      double inDisc = 1 - smoothstep(_discR - aa, _discR + aa, ang);
      if (inDisc <= 0) continue;
      c = mix(c, hex(0xfbf8f1), inDisc);
      // Gnomonic projection onto the disc's tangent plane keeps the digits undistorted.
      double ex = side == 0 ? 1 : -1;
      double tx = d.x / cosA * ex, ty = d.y / cosA;
      double ink = _tile.sample(tx, ty);
      c = mix(c, _ink, ink * inDisc);
    }
    return c;
  }

 private:
  Rgb _base{}, _band{}, _ink{};
  bool _stripe = false, _cue = false;
  double _bandLat = 0, _discR = 0;
  std::string _text;
  NumberTile _tile;
};

uint8_t to8(double v) {
  return uint8_t(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
}

}  // namespace

Image make_face_texture(const Fonts& fonts, int face) {
  FaceStyle style(fonts, face);
  Image img(FACE_TEXTURE_W, FACE_TEXTURE_H);
  const double aa = M_PI / FACE_TEXTURE_H;
  for (int y = 0; y < FACE_TEXTURE_H; ++y) {
    double lat = (0.5 - (y + 0.5) / FACE_TEXTURE_H) * M_PI;
    for (int x = 0; x < FACE_TEXTURE_W; ++x) {
      double lon = ((x + 0.5) / FACE_TEXTURE_W - 0.5) * 2 * M_PI;
      Vec d{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
      Rgb c = style.at(d, aa);
      uint8_t* o = img.at(x, y);
      o[0] = to8(c.r), o[1] = to8(c.g), o[2] = to8(c.b), o[3] = 255;
    }
  }
  return img;
}

Image make_flat_ball(const Fonts& fonts, int face, int sizePx) {
  FaceStyle style(fonts, face, 0.56);
  Image img(sizePx, sizePx);
  const double r = sizePx / 2.0;
  const Vec light = norm({-0.45, 0.55, 0.70});
  const int ss = 3;  // samples per axis, for a clean rim at small sizes
  for (int y = 0; y < sizePx; ++y) {
    for (int x = 0; x < sizePx; ++x) {
      double cr = 0, cg = 0, cb = 0, cov = 0;
      for (int sy = 0; sy < ss; ++sy) {
        for (int sx = 0; sx < ss; ++sx) {
          double u = (x + (sx + 0.5) / ss - r) / (r - 0.5), v = (r - (y + (sy + 0.5) / ss)) / (r - 0.5);
          double q = u * u + v * v;
          if (q >= 1) continue;
          Vec n{u, v, std::sqrt(1 - q)};
          Rgb c = style.at(n, 2.5 / sizePx);
          double diff = std::max(0.0, dot(n, light));
          double shine = std::pow(std::max(0.0, dot(norm({light.x, light.y, light.z + 1}), n)), 40);
          double k = 0.42 + 0.62 * diff;
          cr += c.r * k + shine * 0.55;
          cg += c.g * k + shine * 0.55;
          cb += c.b * k + shine * 0.55;
          cov += 1;
        }
      }
      if (cov == 0) continue;
      uint8_t* o = img.at(x, y);
      o[0] = to8(cr / cov), o[1] = to8(cg / cov), o[2] = to8(cb / cov);
      o[3] = to8(cov / (ss * ss));
    }
  }
  return img;
}

void draw_flat_ball(cairo_t* cr, const Fonts& fonts, int face, double cx, double cy, double r) {
  double dx = 2 * r, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  int size = std::max(4, int(std::lround(std::hypot(dx, dy))));
  Image img = make_flat_ball(fonts, face, size);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < size; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = img.at(x, y);
      uint32_t a = p[3];
      row[x] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  cairo_translate(cr, cx - r, cy - r);
  cairo_scale(cr, 2 * r / size, 2 * r / size);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

std::string make_ball_obj(int segments, int rings) {
  std::string out = "# Felt ball: UV sphere of radius 1; u = 0.5 faces +z, v = 1 at the north pole (+y)\n";
  char line[128];
  // Vertices, normals and texture coordinates share indices; the seam column is duplicated so
  // that u runs 0..1 without wrapping.
  for (int j = 0; j <= rings; ++j) {
    double lat = M_PI / 2 - M_PI * j / rings;
    for (int i = 0; i <= segments; ++i) {
      double lon = -M_PI + 2 * M_PI * i / segments;
      double x = std::cos(lat) * std::sin(lon), y = std::sin(lat), z = std::cos(lat) * std::cos(lon);
      std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", x, y, z);
      out += line;
    }
  }
  for (int j = 0; j <= rings; ++j) {
    double lat = M_PI / 2 - M_PI * j / rings;
    for (int i = 0; i <= segments; ++i) {
      double lon = -M_PI + 2 * M_PI * i / segments;
      std::snprintf(line, sizeof line, "vn %.6f %.6f %.6f\n", std::cos(lat) * std::sin(lon), std::sin(lat),
                    std::cos(lat) * std::cos(lon));
      out += line;
    }
  }
  for (int j = 0; j <= rings; ++j) {
    for (int i = 0; i <= segments; ++i) {
      std::snprintf(line, sizeof line, "vt %.6f %.6f\n", double(i) / segments, 1.0 - double(j) / rings);
      out += line;
    }
  }
  auto idx = [&](int j, int i) { return j * (segments + 1) + i + 1; };
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      int a = idx(j, i), b = idx(j + 1, i), c = idx(j + 1, i + 1), d = idx(j, i + 1);
      // Counter-clockwise seen from outside.
      if (j != 0) {
        std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, d, d, d);
        out += line;
      }
      if (j != rings - 1) {
        std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", b, b, b, c, c, c, d, d, d);
        out += line;
      }
    }
  }
  return out;
}

}  // namespace resgen
