// BallView: the game side of one ball on the table. It owns the ball's number, radius and place
// and keeps the ball's 3D model (through BallModels) and its shadow in step; following the
// physics it rolls the model by the distance travelled, so numbers and stripes visibly turn.
#pragma once

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "aal/AGL_Node.h"
#include "alib/ATween.h"
#include "ex/w_part/BallHalo.h"
#include "ex/w_part/BallShadow.h"
#include "ex/w_part/Quaternion.h"

namespace ex::w_part {

// The ball's latest state from the physics world (design units, per second of world time).
struct BallData {
  int no = 0;
  double x = 0, y = 0, vx = 0, vy = 0;
};

class BallView : public aal::AGL_Node {
 public:
  explicit BallView(int no = 0, double radius = 0);

  int no = 0;
  double radius = 0;
  std::optional<int> textureId;
  std::optional<BallData> data;
  bool w2v_sync = true;
  std::shared_ptr<BallShadow> shadow;
  Quaternion _q;
  std::shared_ptr<BallHalo> _halo;
  alib::ATweenPtr _haloTween;
  double confBombMs = 0;
  double curBombMs = 0;
  int lastBombSec = 0;

  // Moves to data (x, y) x Game.S, rolling the model over the distance; nothing at all when the
  // ball is already there, and a plain jump for a view still at its initial place.
  void update();

  double set_x(double v) override;
  double set_y(double v) override;
  void set_position2(double x, double y);
  // The number faces the viewer again.
  void updateToFace0();

  double get_vx() const { return data ? data->vx : 0; }
  double get_vy() const { return data ? data->vy : 0; }
  // |velocity| of the last reported state; none before the first report.
  std::optional<double> get_speed() const;
  // 2 for the cue ball and the black, 0 for 1-7, 1 for 9-15.
  int get_kind() const;

  void showHalo(double repeats);
  void clearHalo();

  void setConfBombMs(double ms);
  void resetBombMs();
  double addBmobMs(double delta);

 private:
  void placeModel();
};

}  // namespace ex::w_part
