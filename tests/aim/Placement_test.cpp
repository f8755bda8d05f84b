// Placement of balls by mode, the nearest free spot, and the bomb timers.
#include <gtest/gtest.h>

#include <cmath>

#include "PoolFixture.h"
#include "alib/Console.h"
#include "game/Afx.h"

namespace aim_test {
namespace {

using aal::AGL_Point;

class Placement : public PoolFixture {};

TEST_F(Placement, ClampsIntoTheBallAreaOneUnitInsideTheCushionLine) {
  struct Case {
    double x, y, ex, ey;
  } cases[] = {
      {0, 0, 72 + 25, 72 + 25},
      {5000, 5000, 1728 - 25, 900 - 25},
      {500, -10, 500, 97},
      {500, 400, 500, 400},
  };
  for (const auto& c : cases) {
    auto ball = add(0, 300, 300);
    pool->placeBall(ball, c.x, c.y, 0);
    EXPECT_DOUBLE_EQ(ball->get_x(), c.ex) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(ball->get_y(), c.ey) << c.x << "," << c.y;
    pool->ballsOnTable.clear();
  }
}

TEST_F(Placement, ModeZeroKeepsThePlacedBallAndRespotsTheOtherAlongTheTopRow) {
  auto cue = add(0, 900, 486);
  auto blocker = add(3, 97, 97);
  auto other = add(5, 600, 486);
  pool->placeBall(cue, 600, 486, 0);
  EXPECT_DOUBLE_EQ(cue->get_x(), 600);
  EXPECT_DOUBLE_EQ(cue->get_y(), 486);
  // Ball 5 goes to the top-left corner, finds ball 3 there and slides right just clear of it.
  EXPECT_DOUBLE_EQ(other->get_y(), 97);
  EXPECT_DOUBLE_EQ(other->get_x(), 97 + 48 + 1);
  EXPECT_GT(dist(other, blocker), 48);
}

TEST_F(Placement, ModesOneAndTwoSlideAlongTheRowJustClearOfTheBall) {
  struct Case {
    double bx;  // the resting ball's x
    int mode;
    double ex;  // where the placed ball ends
  } cases[] = {
      {600, 1, 600 + 49},         // to the right, s + 1
      {600, 2, 600 - 49},         // mode 2 goes left
      {1728 - 40, 1, 1688 - 49},  // no room on the right: to the left instead
  };
  for (const auto& c : cases) {
    pool->ballsOnTable.clear();
    auto b = add(4, c.bx, 486);
    auto ball = add(0, 300, 300);
    pool->placeBall(ball, c.bx, 486, c.mode);
    EXPECT_DOUBLE_EQ(ball->get_x(), c.ex) << c.bx << " mode " << c.mode;
    EXPECT_DOUBLE_EQ(ball->get_y(), 486);
    EXPECT_DOUBLE_EQ(b->get_x(), c.bx);
  }
}

TEST_F(Placement, ASlideThroughAFullRowEndsOnTheNearestFreeSpot) {
  // Balls 49 apart fill the row y = 486 from cushion to cushion: no slide can end in it.
  int no = 1;
  for (double x = 97; x <= 1703; x += 49) add(no++, x, 486);
  auto ball = add(0, 300, 200);
  pool->placeBall(ball, 900, 486, 1);
  for (const auto& b : pool->ballsOnTable) {
    if (b == ball) continue;
    EXPECT_GT(dist(ball, b), 48) << "ball " << b->no;
  }
}

TEST_F(Placement, ModeFourStopsTouchingTheBallItWasDraggedOnto) {
  auto other = add(7, 900, 486);
  auto ball = add(0, 700, 486);
  // Requested 30 units left of the other ball's centre: overlapping.
  pool->placeBall(ball, 870, 486, 4);
  const double d = dist(ball, other);
  EXPECT_GT(d, 48);
  EXPECT_LE(d, 50 + 1e-9);
  // Straight out from the other ball, on the side it came from.
  EXPECT_LT(ball->get_x(), 900);
  EXPECT_NEAR(ball->get_y(), 486, 1e-9);
}

TEST_F(Placement, ModeFourFindsTheSpotBetweenTwoBallsAndTheCushion) {
  auto a = add(2, 500, 97);
  auto b = add(3, 549, 97);
  auto ball = add(0, 520, 300);
  pool->placeBall(ball, 524, 100, 4);
  EXPECT_GT(dist(ball, a), 48);
  EXPECT_GT(dist(ball, b), 48);
  EXPECT_GE(ball->get_y(), 97);
  EXPECT_LE(ball->get_y(), 875);
}

TEST_F(Placement, ModeFourWithNoFreeSpotLeavesTheBallWhereItLastStood) {
  // The only other ball stands exactly on the requested point, far from the cushions: no
  // direction to push in, no cushion line, no second ball.
  add(9, 900, 486);
  auto ball = add(0, 700, 400);
  pool->placeBall(ball, 900, 486, 4);
  EXPECT_DOUBLE_EQ(ball->get_x(), 700);
  EXPECT_DOUBLE_EQ(ball->get_y(), 400);
}

TEST_F(Placement, ModeThreeKeepsTheOverlapAndOtherModesWarn) {
  auto other = add(6, 900, 486);
  auto ball = add(0, 700, 486);
  pool->placeBall(ball, 910, 486, 3);
  EXPECT_DOUBLE_EQ(ball->get_x(), 910);
  alib::ConsoleCapture capture;
  pool->placeBall(ball, 905, 486, 7);
  EXPECT_DOUBLE_EQ(ball->get_x(), 905);
  EXPECT_TRUE(
      capture.has("Warning! could not respot ball 0 at (905,486) because ball 6 is occupying this space"));
  EXPECT_DOUBLE_EQ(other->get_x(), 900);
}

TEST_F(Placement, AFreeSpotNeedsMoreThanTheSumOfTheRadii) {
  auto other = add(1, 900, 486);
  auto ball = add(0, 300, 300);
  struct Case {
    double x, y;
    bool inside;
    bool free;
  } cases[] = {
      {948, 486, true, false},                            // exactly the sum of the radii: occupied
      {948.001, 486, true, true}, {96, 300, true, true},  // on the shrunk border: passes
      {95.9, 300, true, false},                           // outside it
      {95.9, 300, false, true},                           // outside, inside test off
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pool->_unkown_1(ball, {c.x, c.y}, c.inside), c.free) << c.x << "," << c.y;
  }
  (void)other;
}

TEST_F(Placement, PointsOnALineAtADistance) {
  std::vector<AGL_Point> list;
  PoolController::addNearDiaX(100, 103, 50, 5, list);  // 3 off the line: two points 4 up and down
  PoolController::addNearDiaX(100, 110, 50, 5, list);  // too far: none
  PoolController::addNearDiaY(20, 0, 24, 5, list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (AGL_Point{100, 54}));
  EXPECT_EQ(list[1], (AGL_Point{100, 46}));
  EXPECT_EQ(list[2], (AGL_Point{3, 20}));
  EXPECT_EQ(list[3], (AGL_Point{-3, 20}));
  EXPECT_DOUBLE_EQ(PoolController::gou3gu4(1, 2, 4, 6), 25);
}

TEST_F(Placement, BombTimersStepTheObjectBallsAndReportTheLongest) {
  auto cue = add(0, 300, 300);
  auto a = add(1, 500, 300);
  auto b = add(2, 700, 300);
  a->setConfBombMs(500);
  b->setConfBombMs(300);
  EXPECT_DOUBLE_EQ(pool->addBallsBombTime(-20), 480);
  EXPECT_DOUBLE_EQ(a->curBombMs, 480);
  EXPECT_DOUBLE_EQ(b->curBombMs, 280);
  EXPECT_DOUBLE_EQ(pool->addBallsBombTime(-300), 0);  // ball 2 runs out
  pool->resetBallsBombTime();
  EXPECT_DOUBLE_EQ(a->curBombMs, 500);
  EXPECT_DOUBLE_EQ(b->curBombMs, 300);
  pool->ballsOnTable = {cue};
  EXPECT_DOUBLE_EQ(pool->addBallsBombTime(-20), game::Afx::INT_MAX_VALUE);
}

}  // namespace
}  // namespace aim_test
