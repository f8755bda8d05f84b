#include "ex/w_part/PoolController.h"

#include <algorithm>
#include <array>

#include "aal/AAL.h"
#include "aal/AGL_Shape.h"
#include "alib/ATween.h"
#include "alib/Console.h"
#include "ex/w_part/BallModels.h"
#include "ex/world_/WorldBody.h"
#include "ex/world_/WorldView.h"
#include "game/Afx.h"
#include "game/Conf.h"
#include "game/Def.h"
#include "game/G.h"
#include "game/Game.h"
#include "physics/MyPoolWorld.h"

namespace ex::w_part {

namespace {

// The world's debug drawing into the body's drawing layer.
class ShapeDraw : public physics::MyPoolWorldDraw {
 public:
  explicit ShapeDraw(aal::AGL_Shape* shape) : _shape(shape) {}
  void clear() override {
    if (_shape) _shape->clear();
  }
  void draw_segment(double x1, double y1, double x2, double y2) override {
    if (_shape) _shape->draw_segment(x1, y1, x2, y2, 1, 0x00ff00, 0.8);
  }
  void draw_circle(double x, double y, double radius) override {
    if (_shape) _shape->draw_hollow_circle(x, y, radius, 1, 0xffff00, 0.8);
  }

 private:
  aal::AGL_Shape* _shape;
};

}  // namespace

PoolController::PoolController(const std::string& layoutName) : aal::AGL_Node(layoutName) {}

PoolController::~PoolController() {
  destroy();
}

bool PoolController::init(world_::WorldBody* body, const std::string& items, const std::string& holes,
                          const std::string& bounds) {
  view = body;
  model = std::make_unique<physics::MyPoolWorld>();
  _draw = std::make_unique<ShapeDraw>(body ? body->_box2dLayer.get() : nullptr);
  const bool ok = model->init(_draw.get(), game::Conf::POOL_WORLD_SCALE,
                              game::Conf::POOL_WORLD_SCALE * game::Game::S, false, items, holes, bounds);
  if (!ok)
    alib::console("PoolController: the physics world refused the table (" + model->get_lastError() + ")");
  return ok;
}

void PoolController::destroy() {
  if (model) model->destroy();
  model.reset();
  _draw.reset();
}

void PoolController::w2v_update(const std::vector<BallData>& states) {
  for (const BallData& d : states) {
    auto it = balls.find(d.no);
    if (it == balls.end()) continue;
    it->second->data = d;
    if (it->second->w2v_sync) it->second->update();
  }
}

double PoolController::potTweenMs(double distance, std::optional<double> speed) {
  const double v = std::max(speed.value_or(0), MIN_POT_SPEED);
  // Distances are measured in layout units; the speed is in design units.
  return distance / game::Game::S / v * 1000 / game::Conf::POOL_FRAME_SCALE;
}

void PoolController::moveBallToHole(const BallPtr& ball, int holeIndex,
                                    const std::shared_ptr<SyncList>& syncs) {
  if (!ball || !view || holeIndex < 0 || holeIndex > 5 || !world_::WorldView::ins) return;
  ball->w2v_sync = false;
  if (syncs) syncs->push_back(ball);
  const auto& hole = world_::WorldView::ins->model->holePoints[static_cast<size_t>(holeIndex)];
  const double cx = hole.x * game::Game::S, cy = hole.y * game::Game::S;
  const std::optional<double> speed = ball->get_speed();
  const double d = std::hypot(cx - ball->get_x(), cy - ball->get_y());
  if (model) model->setBallToMovedMode(ball->no, 1);

  // The offset leads from the pocket back towards the table; the pot layer shows the ball only
  // inside the pocket's mouth, so it vanishes on the way.
  const double k = 3 * game::Conf::ACT_BALL_RADIUS;
  static constexpr std::array<std::array<int, 2>, 6> OFFSETS{
      {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {0, 1}, {0, -1}}};
  const double ox = OFFSETS[static_cast<size_t>(holeIndex)][0] * k;
  const double oy = OFFSETS[static_cast<size_t>(holeIndex)][1] * k;

  std::weak_ptr<PoolController> self = std::static_pointer_cast<PoolController>(shared_from_this());
  std::weak_ptr<SyncList> weakSyncs = syncs;
  std::weak_ptr<BallView> weakBall = ball;
  alib::ATween::newTween(ball.get(), potTweenMs(d, speed))
      ->to({{"x", cx}, {"y", cy}})
      ->onComplete([self, weakSyncs, weakBall, cx, cy, ox, oy, speed] {
        auto pool = self.lock();
        auto b = weakBall.lock();
        if (!pool || !b) return;
        if (pool->view && pool->view->_potLayer)
          BallModels::ins().add_obj3(*pool->view->_potLayer, b->no, true);
        aal::AAL::ins->playSound(game::Def::SND::game_pocket);
        b->shadow->set_visible(false);
        alib::ATween::newTween(b.get(), potTweenMs(std::hypot(ox, oy), speed))
            ->to({{"x", cx + ox}, {"y", cy + oy}})
            ->onComplete([self, weakSyncs, weakBall] {
              auto pool2 = self.lock();
              auto b2 = weakBall.lock();
              if (!b2) return;
              if (auto list = weakSyncs.lock()) std::erase(*list, b2);
              if (pool2 && pool2->model) pool2->model->setBallToMovedMode(b2->no, 0);
            })
            ->start();
      })
      ->start();
}

BallPtr PoolController::getBall(int no) const {
  auto it = balls.find(no);
  return it == balls.end() ? nullptr : it->second;
}

BallPtr PoolController::get_cueBall() const {
  return getBall(0);
}

BallPtr PoolController::get_eightBall() const {
  return getBall(8);
}

void PoolController::placeBall(const BallPtr& ball, double x, double y, int mode) {
  if (!ball) return;
  if (!ball->w2v_sync) {
    // A ball still dropping (a cue ball respotted as soon as the table rests) leaves its pot
    // animation here, or the animation would carry it off again and keep it in moved mode.
    alib::ATween::killTween(ball.get());
    if (world_::WorldView::ins) std::erase(*world_::WorldView::ins->v2w_syncs, ball);
    if (model) model->setBallToMovedMode(ball->no, 0);
  }
  ball->updateToFace0();
  if (view && view->_itemLayer) BallModels::ins().add_obj3(*view->_itemLayer, ball->no);
  _placeBall(ball, x, y, mode);
  if (model) model->setBallPosition(ball->no, ball->get_x() / game::Game::S, ball->get_y() / game::Game::S);
}

void PoolController::_placeBall(const BallPtr& ball, double x, double y, int mode) {
  if (!ball) return;
  if (_placeDepth >= MAX_PLACE_DEPTH) {
    alib::console("Warning! no free place for ball " + std::to_string(ball->no) + " in its row");
    return;
  }
  ++_placeDepth;
  const auto& db = world_::WorldBody::DB;
  const double r = ball->radius;
  x = std::clamp(x, db.x + r + 1, db.x + db.width - r - 1);
  y = std::clamp(y, db.y + r + 1, db.y + db.height - r - 1);
  ball->set_position2(x, y);
  // A copy: placing another ball never changes the table, but keep the walk independent of it.
  const std::vector<BallPtr> others = ballsOnTable;
  for (const BallPtr& b : others) {
    if (b == ball) continue;
    const double s = r + b->radius;
    const double bx = ball->get_x(), by = ball->get_y();
    if (gou3gu4(bx, by, b->get_x(), b->get_y()) > s * s) continue;
    switch (mode) {
      case 0:
        placeBall(b, 0, 0, 1);
        break;
      case 1:
      case 2: {
        const double dy = b->get_y() - by;
        const double dx = std::sqrt(std::max(0.0, s * s - dy * dy)) + 1;
        if (mode == 2 || b->get_x() + dx + r > db.x + db.width) {
          placeBall(ball, b->get_x() - dx, by, 2);
        } else {
          placeBall(ball, b->get_x() + dx, by, 1);
        }
        break;
      }
      case 3:
        break;
      case 4:
        if (auto p = _unkown_4(ball)) _placeBall(ball, p->x, p->y, 4);
        break;
      default:
        alib::console("Warning! could not respot ball " + std::to_string(ball->no) + " at (" +
                      game::Afx::STR(bx) + "," + game::Afx::STR(by) + ") because ball " +
                      std::to_string(b->no) + " is occupying this space");
        break;
    }
  }
  --_placeDepth;
}

double PoolController::gou3gu4(double x1, double y1, double x2, double y2) {
  return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

void PoolController::addNearDiaX(double x, double cx, double cy, double d,
                                 std::vector<aal::AGL_Point>& list) {
  const double a = std::fabs(cx - x);
  if (a >= d) return;
  const double h = std::sqrt(d * d - a * a);
  list.push_back({x, cy + h});
  list.push_back({x, cy - h});
}

void PoolController::addNearDiaY(double y, double cx, double cy, double d,
                                 std::vector<aal::AGL_Point>& list) {
  const double a = std::fabs(cy - y);
  if (a >= d) return;
  const double h = std::sqrt(d * d - a * a);
  list.push_back({cx + h, y});
  list.push_back({cx - h, y});
}

bool PoolController::_unkown_1(const BallPtr& ball, const aal::AGL_Point& p, bool insideTest) const {
  const auto& db = world_::WorldBody::DB;
  const double r = ball->radius;
  if (insideTest &&
      (p.x < db.x + r || p.x > db.x + db.width - r || p.y < db.y + r || p.y > db.y + db.height - r))
    return false;
  for (const BallPtr& b : ballsOnTable) {
    if (b == ball) continue;
    const double s = r + b->radius;
    if (gou3gu4(p.x, p.y, b->get_x(), b->get_y()) <= s * s) return false;
  }
  return true;
}

std::optional<aal::AGL_Point> PoolController::_unkown_4(const BallPtr& ball) const {
  const auto& db = world_::WorldBody::DB;
  const double r = ball->radius;
  const double px = ball->get_x(), py = ball->get_y();
  std::vector<aal::AGL_Point> candidates;
  for (size_t i = 0; i < ballsOnTable.size(); ++i) {
    const BallPtr& b = ballsOnTable[i];
    if (b == ball) continue;
    const double bx = b->get_x(), by = b->get_y();
    // Straight out of B.
    const double ux = px - bx, uy = py - by, ul = std::hypot(ux, uy);
    if (ul > 0) {
      const double out = r + b->radius + 2;
      candidates.push_back({bx + ux / ul * out, by + uy / ul * out});
    }
    // Touching B on a line that a ball centre reaches at the cushions.
    const double D = r + b->radius + 1;
    addNearDiaX(db.x + r, bx, by, D, candidates);
    addNearDiaX(db.x + db.width - r, bx, by, D, candidates);
    addNearDiaY(db.y + r, bx, by, D, candidates);
    addNearDiaY(db.y + db.height - r, bx, by, D, candidates);
    // Touching B and another ball C at once.
    const double rb2 = (b->radius + r) * (b->radius + r) + 1;
    for (size_t j = i; j < ballsOnTable.size(); ++j) {
      const BallPtr& c = ballsOnTable[j];
      if (c == ball || c == b) continue;
      const double cx = c->get_x() - bx, cy = c->get_y() - by;
      const double L = std::hypot(cx, cy);
      if (L == 0) continue;
      const double rc = c->radius + r;
      const double a = (L * L + rb2 - rc * rc) / (2 * L);
      const double h2 = rb2 - a * a;
      if (h2 < 0) continue;
      const double h = std::sqrt(h2) + 1;
      const double mx = bx + cx * a / L, my = by + cy * a / L;
      const double nx = -cy / L, ny = cx / L;
      candidates.push_back({mx + nx * h, my + ny * h});
      candidates.push_back({mx - nx * h, my - ny * h});
    }
  }
  std::optional<aal::AGL_Point> best;
  double bestD = 0;
  for (const auto& p : candidates) {
    if (!_unkown_1(ball, p)) continue;
    const double d = gou3gu4(p.x, p.y, px, py);
    if (!best || d < bestD) {
      best = p;
      bestD = d;
    }
  }
  return best;
}

double PoolController::addBallsBombTime(double ms) {
  double most = -1;
  for (const BallPtr& b : ballsOnTable) {
    if (b->no == 0) continue;
    const double left = b->addBmobMs(ms);
    if (left <= 0) return 0;
    most = std::max(most, left);
  }
  return most < 0 ? game::Afx::INT_MAX_VALUE : most;
}

void PoolController::resetBallsBombTime() {
  for (const BallPtr& b : ballsOnTable)
    if (b->no != 0) b->resetBombMs();
}

void PoolController::computeShotParams(int group) {
  computedShotResult = {};
  auto cue = get_cueBall();
  if (!cue) return;
  // Balls of the group; on an open table any object ball but the black, and the black once it
  // is the only one left.
  std::vector<BallPtr> targets;
  for (const auto& b : ballsOnTable) {
    if (b->no == 0 || b->no == 8) continue;
    if (group < 0 || b->get_kind() == group) targets.push_back(b);
  }
  if (targets.empty())
    if (auto eight = get_eightBall();
        eight && std::find(ballsOnTable.begin(), ballsOnTable.end(), eight) != ballsOnTable.end())
      targets.push_back(eight);
  if (targets.empty()) {
    alib::console("com_shot:no ball");
    return;
  }
  const BallPtr* best = &targets.front();
  double bestD = 0;
  for (const auto& t : targets) {
    const double d = std::hypot(t->get_x() - cue->get_x(), t->get_y() - cue->get_y());
    if (&t == &targets.front() || d < bestD) {
      best = &t;
      bestD = d;
    }
  }
  // The cue lies on the far side of the cue ball: r points from the target back through it.
  computedShotResult.r =
      std::atan2(cue->get_y() - (*best)->get_y(), cue->get_x() - (*best)->get_x()) * 180 / M_PI;
  computedShotResult.p = 0.5 + 0.5 * game::G::random();
}

}  // namespace ex::w_part
