#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "ex/w_part/BallView.h"
#include "ex/w_part/Quaternion.h"
#include "ex/w_part/TurnPointer.h"

namespace {

using ex::w_part::BallData;
using ex::w_part::BallView;
using ex::w_part::Quaternion;

void expectQ(const Quaternion& q, double x, double y, double z, double w) {
  // q and -q are the same rotation.
  const double s = (q.w * w + q.x * x + q.y * y + q.z * z) < 0 ? -1 : 1;
  EXPECT_NEAR(q.x * s, x, 1e-9);
  EXPECT_NEAR(q.y * s, y, 1e-9);
  EXPECT_NEAR(q.z * s, z, 1e-9);
  EXPECT_NEAR(q.w * s, w, 1e-9);
}

TEST(Quaternion, ProductAxisAngleAndLength) {
  const double h = std::sqrt(0.5);
  Quaternion a;
  a.fromAxisAngle(0, 0, 1, M_PI / 2);
  expectQ(a, 0, 0, h, h);
  Quaternion b;
  b.fromAxisAngle(1, 0, 0, M_PI / 2);
  Quaternion ab = a;
  ab.multiply(b);
  expectQ(ab, 0.5, 0.5, 0.5, 0.5);
  Quaternion ba = b;
  ba.multiply(a);
  expectQ(ba, 0.5, -0.5, 0.5, 0.5);  // not commutative
  Quaternion i;
  i.multiply(a);
  expectQ(i, 0, 0, h, h);
  Quaternion l(1, 2, 2, 4);
  l.normalize(10);
  EXPECT_NEAR(l.length(), 10, 1e-12);
  Quaternion zero(0, 0, 0, 0);
  zero.normalize();
  EXPECT_EQ(zero.length(), 0);
}

class Balls : public world_test::WorldFixture {
 protected:
  std::shared_ptr<BallView> ballAt(double x, double y) {
    auto b = std::make_shared<BallView>(3, 24);
    b->set_position2(x, y);
    return b;
  }
  static void moveTo(BallView& b, double x, double y) {
    b.data = BallData{b.no, x, y, 0, 0};
    b.update();
  }
};

TEST_F(Balls, FollowingThePhysicsRollsTheModel) {
  const double half = M_PI * 24;  // half a circumference: half a turn
  struct Case {
    double dx, dy;
    double qx, qy;
  };
  for (const Case& c : {Case{half, 0, 0, 1}, Case{0, half, 1, 0}, Case{-half, 0, 0, 1}}) {
    auto b = ballAt(500, 400);
    moveTo(*b, 500 + c.dx, 400 + c.dy);
    expectQ(b->_q, c.qx, c.qy, 0, 0);
    EXPECT_NEAR(models.models[3].x, 500 + c.dx, 1e-9);
    EXPECT_EQ(b->shadow->get_x(), b->get_x());
  }
  // A full circumference along +x is one full turn about the model's y axis.
  auto full = ballAt(500, 400);
  moveTo(*full, 500 + 2 * M_PI * 24, 400);
  expectQ(full->_q, 0, 0, 0, 1);
}

TEST_F(Balls, MovesComposeOnTheWorldSide) {
  auto b = ballAt(500, 400);
  moveTo(*b, 530, 400);
  moveTo(*b, 530, 450);
  Quaternion r1, r2;
  r1.fromAxisAngle(0, 1, 0, 30.0 / 24);
  r2.fromAxisAngle(1, 0, 0, 50.0 / 24);
  r2.multiply(r1);
  expectQ(b->_q, r2.x, r2.y, r2.z, r2.w);
}

TEST_F(Balls, UnchangedOrFirstStatesDoNotTurn) {
  auto b = ballAt(500, 400);
  const int sets = models.models[3].sets;
  moveTo(*b, 500, 400);
  EXPECT_EQ(models.models[3].sets, sets);
  for (auto [x, y] : {std::pair{0.0, 400.0}, std::pair{500.0, 0.0}}) {
    auto fresh = ballAt(x, y);
    moveTo(*fresh, 700, 300);
    expectQ(fresh->_q, 0, 0, 0, 1);
    EXPECT_EQ(fresh->get_x(), 700);
  }
  moveTo(*b, 600, 400);
  b->updateToFace0();
  expectQ(b->_q, 0, 0, 0, 1);
  EXPECT_EQ(models.models[3].qw, 1);
  EXPECT_EQ(models.models[3].size, 48);
}

TEST_F(Balls, KindsByNumber) {
  const std::pair<int, int> cases[] = {{0, 2}, {8, 2}, {1, 0}, {3, 0}, {7, 0}, {9, 1}, {12, 1}, {15, 1}};
  for (auto [no, kind] : cases) EXPECT_EQ(BallView(no, 24).get_kind(), kind) << no;
}

TEST_F(Balls, BombCountdownShowsWholeSecondsAndStopsAtZero) {
  BallView b(4, 24);
  b.setConfBombMs(5000);
  EXPECT_EQ(b.lastBombSec, 5);
  EXPECT_EQ(b.addBmobMs(-20), 4980);
  EXPECT_TRUE(models.calls.empty());  // still 5 whole seconds
  EXPECT_EQ(b.addBmobMs(-980), 4000);
  EXPECT_EQ(models.models[4].face, 104);
  for (int i = 0; i < 4; ++i) b.addBmobMs(-1000);
  EXPECT_EQ(models.models[4].face, 100);
  EXPECT_EQ(b.addBmobMs(-500), 0);
  EXPECT_EQ(b.curBombMs, 0);
  const size_t calls = models.calls.size();
  b.addBmobMs(-20);
  EXPECT_EQ(models.calls.size(), calls);
  b.resetBombMs();
  EXPECT_EQ(b.curBombMs, 5000);
  b.addBmobMs(-20);
  EXPECT_EQ(models.models[4].face, 105);
}

TEST_F(Balls, HaloPulsesAndGoes) {
  auto& v = open();
  auto ball = v._pool->getBall(5);
  ASSERT_TRUE(ball);
  ball->clearHalo();  // nothing to clear
  ball->showHalo(9);
  ASSERT_TRUE(ball->_halo);
  auto* halo = ball->_halo.get();
  EXPECT_EQ(halo->get_parent(), v.get_body());
  EXPECT_EQ(halo->get_x(), ball->get_x());
  for (int i = 0; i < 399; ++i) alib::ATween::updateAll(20);
  EXPECT_TRUE(ball->_halo);
  alib::ATween::updateAll(20);
  alib::ATween::updateAll(20);
  EXPECT_FALSE(ball->_halo);
  EXPECT_EQ(v.get_body()->get_child_index(halo), -1);
  ball->showHalo(2147483647);
  for (int i = 0; i < 1000; ++i) alib::ATween::updateAll(20);
  EXPECT_TRUE(ball->_halo);
  ball->clearHalo();
  EXPECT_FALSE(ball->_halo);
}

TEST_F(Balls, TurnPointerSlidesTheArrowOutwards) {
  ex::w_part::TurnPointer t;
  ASSERT_TRUE(t.arrows[0] && t.arrows[1]);
  EXPECT_EQ(t.arrows[0]->get_alpha(), 0);
  t.init(3);
  EXPECT_EQ(t._timeMs, 300);
  t.setTo(1);
  alib::ATween::updateAll(200);
  EXPECT_FALSE(t.arrows[0]->get_visible());
  EXPECT_NEAR(t.arrows[1]->get_x(), t._arrowX[1] + 18, 1e-9);
  EXPECT_NEAR(t.arrows[1]->get_alpha(), 1, 0.01);
  t.setTo(0);
  alib::ATween::updateAll(200);
  EXPECT_FALSE(t.arrows[1]->get_visible());
  EXPECT_NEAR(t.arrows[0]->get_x(), t._arrowX[0] - 18, 1e-9);
}

}  // namespace
