#pragma once
// AEX: the 3D side of the table. init3d puts the two extra cameras and the light into the boot
// scene; the ball models (one textured sphere per ball id) are created, moved between layers,
// placed, turned and re-textured on request. Models live in the engine nodes of their layers,
// outside the game's child lists, so they take no part in touch routing or boxes.

#include <map>
#include <memory>
#include <string>

namespace engine {
class Node;
class Model3D;
}  // namespace engine

namespace aal {

class AGL_Node;

class AEX {
 public:
  static constexpr const char* BALL_OBJ = "image_file/3d/ball/ball.obj";
  static constexpr const char* BALL_DIR = "image_file/3d/ball/";

  struct Obj3 {
    std::shared_ptr<engine::Model3D> model;
    double refWidth = 1;  // content width at creation
    double scale = 1;
  };

  // Cameras for bits 2 and 4 and a white light along (0, 0, -1) that lights bit 2 only.
  static void init3d(engine::Node& scene);
  // A new model of the ball with the face texture, under the layer's engine node, registered as
  // id (replacing an earlier model of that id). False when the mesh cannot be read.
  static bool new_obj3(AGL_Node& layer, int id, const std::string& face);
  // Moves the model to the layer; with in2d it is drawn from then on among the layer's 2D nodes.
  static void add_obj3(AGL_Node& layer, int id, bool in2d = false);
  // Scale size / reference width (applied only when it changed), position (x, -y), rotation.
  static void set_obj3(int id, double size, double size2, double x, double y, double qx, double qy, double qz,
                       double qw);
  static void set_obj3_face(int id, const std::string& face);

  // The registered model, or null.
  static const Obj3* get_obj3(int id);
  // Forgets every model (tests, a new run).
  static void clear();
  // How many times a model's scale was applied (tests: the scale is set only when it changes).
  static inline long scaleApplications = 0;

 private:
  static std::map<int, Obj3>& registry();
};

}  // namespace aal
