#pragma once
// Balls: the face textures wrapped on the 3D sphere, the sphere model itself, and flat,
// shaded pictures of the same faces for the score strips and the help pages.

#include "Canvas.h"

#include <string>

namespace resgen {

// Face numbers: 0 cue ball, 1-7 solids, 8 black, 9-15 stripes, 100 + s a bomb showing s seconds.
constexpr int BOMB_FACE_BASE = 100;
constexpr int FACE_TEXTURE_W = 512, FACE_TEXTURE_H = 256;

// Equirectangular texture of a face. Longitude 0 (u = 0.5) is the model's +z axis, which faces
// the viewer when the ball's rotation is the identity; v runs from the north pole (+y, top row).
Image make_face_texture(const Fonts& fonts, int face);
// The same face seen from the front, lit from the upper left, on a transparent square.
Image make_flat_ball(const Fonts& fonts, int face, int sizePx);
// Paints a flat ball of radius r (user units) centred on (cx, cy).
void draw_flat_ball(cairo_t* cr, const Fonts& fonts, int face, double cx, double cy, double r);
// The sphere model: a UV sphere of radius 1 with normals and texture coordinates (OBJ text).
// A ball is at most about 40 pixels across on screen, where 32 segments keep its outline within
// a tenth of a pixel of a circle; every further triangle costs a software rasteriser time in
// each of the sixteen balls of every frame.
std::string make_ball_obj(int segments = 32, int rings = 16);

}  // namespace resgen
