// BallModels: the 3D ball models by ball id, as the table uses them (create one per ball in a
// layer, move it to another layer, place and turn it, change its face). The table reaches the
// models only through this seam, so tests can record the calls; the game's default hands them
// to the 3D ball-model service (AEX).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace aal {
class AGL_Node;
}

namespace ex::w_part {

class BallModels {
 public:
  virtual ~BallModels() = default;
  // A model of the ball mesh with the face's texture, drawn by the 3D camera, in the layer.
  virtual void new_obj3(aal::AGL_Node& layer, int id, int face) = 0;
  // Moves the model into the layer; with in2d it is drawn among the layer's 2D nodes from then on.
  virtual void add_obj3(aal::AGL_Node& layer, int id, bool in2d = false) = 0;
  // Scales the model to the diameter and places it at (x, y) (y down) turned by (qx, qy, qz, qw).
  virtual void set_obj3(int id, double size, double size2, double x, double y, double qx, double qy,
                        double qz, double qw) = 0;
  virtual void set_obj3_face(int id, int face) = 0;

  // The backend in use (AEX unless another is installed).
  static BallModels& ins();
  // Does not take ownership; null goes back to AEX.
  static void install(BallModels* backend);
};

// The game's 3D service: face numbers become its face names.
class AexBallModels : public BallModels {
 public:
  void new_obj3(aal::AGL_Node& layer, int id, int face) override;
  void add_obj3(aal::AGL_Node& layer, int id, bool in2d = false) override;
  void set_obj3(int id, double size, double size2, double x, double y, double qx, double qy, double qz,
                double qw) override;
  void set_obj3_face(int id, int face) override;
};

// Keeps every call as one line of text ("new 3 face=3", "add 3 2d=1", "set 3 48 100 200 ...",
// "face 3 104") and the last placement per id.
class RecordingBallModels : public BallModels {
 public:
  struct Placement {
    double size = 0, x = 0, y = 0, qx = 0, qy = 0, qz = 0, qw = 1;
    int face = -1;
    const aal::AGL_Node* layer = nullptr;
    bool in2d = false;
    int sets = 0;
  };
  void new_obj3(aal::AGL_Node& layer, int id, int face) override;
  void add_obj3(aal::AGL_Node& layer, int id, bool in2d = false) override;
  void set_obj3(int id, double size, double size2, double x, double y, double qx, double qy, double qz,
                double qw) override;
  void set_obj3_face(int id, int face) override;
  std::vector<std::string> calls;
  std::map<int, Placement> models;
};

}  // namespace ex::w_part
