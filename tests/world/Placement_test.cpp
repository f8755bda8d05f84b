#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "alib/Console.h"

namespace {

using ex::w_part::BallPtr;
using ex::world_::WorldBody;

// Balls given as (no, x, y) in design units; the ball area is 72..1728 by 72..900.
std::vector<double> rack(std::initializer_list<std::array<double, 3>> balls) {
  std::vector<double> items;
  for (const auto& b : balls) items.insert(items.end(), {1, b[1], b[2], b[0], 24});
  return items;
}

class Placement : public world_test::WorldFixture {
 protected:
  world_test::FixedRackView& table(std::initializer_list<std::array<double, 3>> balls) {
    return open<world_test::FixedRackView>(rack(balls), std::vector<double>{}, false);
  }
  static double dist(const BallPtr& a, const BallPtr& b) {
    return std::hypot(a->get_x() - b->get_x(), a->get_y() - b->get_y());
  }
};

TEST_F(Placement, ClampsIntoTheBallArea) {
  auto& v = table({{0, 400, 400}, {1, 900, 500}});
  auto cue = v._pool->get_cueBall();
  v._pool->placeBall(cue, 0, 0, 1);
  EXPECT_EQ(cue->get_x(), WorldBody::DB.x + 25);
  EXPECT_EQ(cue->get_y(), WorldBody::DB.y + 25);
  v._pool->placeBall(cue, 5000, 5000, 1);
  EXPECT_EQ(cue->get_x(), 1728 - 25);
  EXPECT_EQ(cue->get_y(), 900 - 25);
}

TEST_F(Placement, ModeZeroKeepsTheBallAndMovesTheOtherAlongTheTopRow) {
  auto& v = table({{0, 400, 400}, {1, 900, 500}, {2, 97, 97}});
  auto cue = v._pool->get_cueBall(), one = v._pool->getBall(1), two = v._pool->getBall(2);
  v._pool->placeBall(cue, 900, 500, 0);
  EXPECT_EQ(cue->get_x(), 900);
  EXPECT_EQ(cue->get_y(), 500);
  // Ball 1 went to the corner, found ball 2 there and slid right of it on the top row.
  EXPECT_EQ(one->get_y(), 97);
  EXPECT_NEAR(one->get_x(), 97 + 49, 1e-9);
  EXPECT_GT(dist(one, two), 48);
}

TEST_F(Placement, ModesOneAndTwoSlideAlongTheRow) {
  struct Case {
    double other, expected;
    int mode;
  };
  // s + 1 = 49 to the right; near the right edge, or with mode 2, to the left.
  const Case cases[] = {{900, 949, 1}, {1690, 1641, 1}, {900, 851, 2}};
  for (const Case& c : cases) {
    auto& v = table({{0, 400, 400}, {1, c.other, 500}});
    auto cue = v._pool->get_cueBall();
    v._pool->placeBall(cue, c.other, 500, c.mode);
    EXPECT_NEAR(cue->get_x(), c.expected, 1e-9) << c.other;
    EXPECT_EQ(cue->get_y(), 500);
    view->remove_from_parent();
  }
}

TEST_F(Placement, ModeThreeKeepsTheOverlapAndUnknownModesWarn) {
  auto& v = table({{0, 400, 400}, {1, 900, 500}});
  auto cue = v._pool->get_cueBall();
  v._pool->placeBall(cue, 910, 500, 3);
  EXPECT_EQ(cue->get_x(), 910);
  alib::ConsoleCapture cap;
  v._pool->placeBall(cue, 905, 500, 7);
  EXPECT_EQ(cue->get_x(), 905);
  EXPECT_TRUE(
      cap.has("Warning! could not respot ball 0 at (905,500) because ball 1 is occupying this space"));
}

TEST_F(Placement, ModeFourFindsTheNearestTouchingSpot) {
  auto& v = table({{0, 400, 400}, {1, 900, 500}, {2, 948, 500}});
  auto cue = v._pool->get_cueBall(), one = v._pool->getBall(1), two = v._pool->getBall(2);
  // Dropped onto ball 1 a little to its left: pushed straight out to touch it.
  v._pool->placeBall(cue, 890, 500, 4);
  EXPECT_NEAR(cue->get_x(), 900 - 50, 1e-9);
  EXPECT_EQ(cue->get_y(), 500);
  // Dropped between the two: ends touching both.
  v._pool->placeBall(cue, 924, 505, 4);
  EXPECT_GT(dist(cue, one), 48);
  EXPECT_GT(dist(cue, two), 48);
  EXPECT_LT(dist(cue, one), 51);
  EXPECT_LT(dist(cue, two), 51);
  // Exactly the sum of the radii counts as occupied.
  EXPECT_FALSE(v._pool->_unkown_1(cue, {900, 500 + 48}));
  EXPECT_TRUE(v._pool->_unkown_1(cue, {900, 500 + 48.01}));
  EXPECT_FALSE(v._pool->_unkown_1(cue, {72 + 23, 600}));
  EXPECT_TRUE(v._pool->_unkown_1(cue, {72 + 24, 600}));
}

TEST_F(Placement, BombTimersStepTheObjectBalls) {
  auto& v = table({{0, 400, 400}, {1, 900, 500}, {2, 1200, 500}});
  v._pool->getBall(1)->setConfBombMs(500);
  v._pool->getBall(2)->setConfBombMs(300);
  EXPECT_EQ(v._pool->addBallsBombTime(-20), 480);
  EXPECT_EQ(v._pool->getBall(0)->curBombMs, 0);
  EXPECT_EQ(v._pool->addBallsBombTime(-280), 0);
  v._pool->resetBallsBombTime();
  EXPECT_EQ(v._pool->getBall(2)->curBombMs, 300);
  std::erase_if(v._pool->ballsOnTable, [](const BallPtr& b) { return b->no != 0; });
  EXPECT_EQ(v._pool->addBallsBombTime(-20), 2147483647);
}

}  // namespace
