// PoolController: the balls of one table game and its physics world. It keeps every ball view by
// number, the balls in play and the potted ones, applies the world's ball states to the views
// and animates pots into their pockets.
//
// Placement and respotting (placeBall and its helpers), the computer's shot planning and the
// aiming guide's queries belong here as well; placeBall so far clamps into the ball area and
// computeShotParams strikes straight at a ball of the group, until those parts land.
#pragma once

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "aal/AGL_Node.h"
#include "ex/w_part/BallView.h"

namespace physics {
class MyPoolWorld;
class MyPoolWorldDraw;
}  // namespace physics

namespace ex::world_ {
class WorldBody;
}

namespace ex::w_part {

using BallPtr = std::shared_ptr<BallView>;
using SyncList = std::vector<BallPtr>;

struct ComputedShot {
  double r = std::numeric_limits<double>::quiet_NaN();
  double p = std::numeric_limits<double>::quiet_NaN();
};

class PoolController : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.w_part.PoolController";
  // The slowest a ball is taken to travel into its pocket, in design units per second: balls
  // that had no reported speed yet, or had stopped, still drop in a visible but brisk move.
  static constexpr double MIN_POT_SPEED = 240;

  explicit PoolController(const std::string& layoutName = "");
  ~PoolController() override;

  std::unique_ptr<physics::MyPoolWorld> model;
  world_::WorldBody* view = nullptr;
  std::map<int, BallPtr> balls;
  std::vector<BallPtr> ballsOnTable;
  std::vector<BallPtr> ballsInPacket;
  bool hasBallCollision = false;
  bool openBall = false;
  ComputedShot computedShotResult;

  // Creates the physics world over the body's drawing layer. False (after a console line) when
  // the world refuses the texts.
  bool init(world_::WorldBody* body, const std::string& items, const std::string& holes,
            const std::string& bounds);
  void destroy();

  // Stores each state in its ball view and moves the views that follow the physics.
  void w2v_update(const std::vector<BallData>& states);
  // The two-step pot animation; the ball is listed in syncs (the positions the view dictates to
  // the world) until it has left the pocket's mouth.
  void moveBallToHole(const BallPtr& ball, int holeIndex, const std::shared_ptr<SyncList>& syncs);

  BallPtr get_cueBall() const;
  BallPtr get_eightBall() const;
  BallPtr getBall(int no) const;

  // Puts a ball at rest at (x, y) (layout units, item layer), clamped into the ball area, back in
  // the item layer and facing front. mode: the overlap rule of placement.
  void placeBall(const BallPtr& ball, double x, double y, int mode);
  // Fills computedShotResult for the group (-1 open, 0 solids, 1 stripes).
  void computeShotParams(int group);

  // Pot animation durations in ms for a distance (layout units) at a speed (design units / s).
  static double potTweenMs(double distance, std::optional<double> speed);

 private:
  std::unique_ptr<physics::MyPoolWorldDraw> _draw;
};

}  // namespace ex::w_part
