#include "ex/w_part/BallModels.h"

#include "aal/AGL_Node.h"
#include "alib/Console.h"
#include "engine/Model3D.h"
#include "game/Afx.h"
#include "game/G.h"

namespace ex::w_part {

namespace {
BallModels* installed = nullptr;
}

BallModels& BallModels::ins() {
  static EngineBallModels engineModels;
  return installed ? *installed : engineModels;
}

void BallModels::install(BallModels* backend) {
  installed = backend;
}

std::string BallModels::meshPath() {
  return "image_file/3d/ball/ball.obj";
}

std::string BallModels::facePath(int face) {
  return "image_file/3d/ball/" + std::to_string(face) + ".png";
}

void EngineBallModels::new_obj3(aal::AGL_Node& layer, int id, int face) {
  auto model = engine::Model3D::create(meshPath(), facePath(face));
  if (!model) {
    alib::console("BallModels: no model for ball " + std::to_string(id));
    return;
  }
  model->set_camera_mask(game::G::CAMERA_3D);
  Entry e;
  e.model = model;
  const double w = model->content_size().width;
  e.refWidth = w > 0 ? w : 1;
  layer.get_view()->add_child(model);
  alib::console("BallModels: ball " + std::to_string(id) + " face " + std::to_string(face));
  _models[id] = std::move(e);
}

void EngineBallModels::add_obj3(aal::AGL_Node& layer, int id, bool in2d) {
  auto it = _models.find(id);
  if (it == _models.end()) return;
  std::shared_ptr<engine::Model3D> hold = it->second.model;
  if (hold->parent() == layer.get_view()) {
    if (in2d) hold->set_draw_in_2d_order(true);
    return;
  }
  hold->remove_from_parent();
  layer.get_view()->add_child(hold);
  hold->set_camera_mask(layer.get_view()->camera_mask());
  if (in2d) hold->set_draw_in_2d_order(true);
}

void EngineBallModels::set_obj3(int id, double size, double, double x, double y, double qx, double qy,
                                double qz, double qw) {
  auto it = _models.find(id);
  if (it == _models.end()) return;
  Entry& e = it->second;
  const double scale = size / e.refWidth;
  if (scale != e.scale) {
    e.scale = scale;
    e.model->set_scale(static_cast<float>(scale), static_cast<float>(scale));
  }
  e.model->set_position(static_cast<float>(x), static_cast<float>(-y));
  e.model->set_rotation_quat(
      {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)});
}

void EngineBallModels::set_obj3_face(int id, int face) {
  auto it = _models.find(id);
  if (it == _models.end()) return;
  it->second.model->set_texture(facePath(face));
}

engine::Model3D* EngineBallModels::get(int id) const {
  auto it = _models.find(id);
  return it == _models.end() ? nullptr : it->second.model.get();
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
