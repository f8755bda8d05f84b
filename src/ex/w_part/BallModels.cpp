#include "ex/w_part/BallModels.h"

#include "aal/AEX.h"
#include "aal/AGL_Node.h"
#include "game/Afx.h"

namespace ex::w_part {

namespace {
BallModels* installed = nullptr;
}

BallModels& BallModels::ins() {
  static AexBallModels aex;
  return installed ? *installed : aex;
}

void BallModels::install(BallModels* backend) {
  installed = backend;
}

void AexBallModels::new_obj3(aal::AGL_Node& layer, int id, int face) {
  aal::AEX::new_obj3(layer, id, std::to_string(face));
}

void AexBallModels::add_obj3(aal::AGL_Node& layer, int id, bool in2d) {
  aal::AEX::add_obj3(layer, id, in2d);
}

void AexBallModels::set_obj3(int id, double size, double size2, double x, double y, double qx, double qy,
                             double qz, double qw) {
  aal::AEX::set_obj3(id, size, size2, x, y, qx, qy, qz, qw);
}

void AexBallModels::set_obj3_face(int id, int face) {
  aal::AEX::set_obj3_face(id, std::to_string(face));
}

void RecordingBallModels::new_obj3(aal::AGL_Node& layer, int id, int face) {
  calls.push_back("new " + std::to_string(id) + " face=" + std::to_string(face));
  Placement p;
  p.face = face;
  p.layer = &layer;
  models[id] = p;
}

void RecordingBallModels::add_obj3(aal::AGL_Node& layer, int id, bool in2d) {
  calls.push_back("add " + std::to_string(id) + " 2d=" + (in2d ? "1" : "0"));
  auto& p = models[id];
  p.layer = &layer;
  p.in2d = p.in2d || in2d;
}

void RecordingBallModels::set_obj3(int id, double size, double, double x, double y, double qx, double qy,
                                   double qz, double qw) {
  calls.push_back("set " + std::to_string(id) + " " + game::Afx::STR(size) + " " + game::Afx::STR(x) + " " +
                  game::Afx::STR(y));
  auto& p = models[id];
  p.size = size;
  p.x = x;
  p.y = y;
  p.qx = qx;
  p.qy = qy;
  p.qz = qz;
  p.qw = qw;
  ++p.sets;
}

void RecordingBallModels::set_obj3_face(int id, int face) {
  calls.push_back("face " + std::to_string(id) + " " + std::to_string(face));
  models[id].face = face;
}

}  // namespace ex::w_part
