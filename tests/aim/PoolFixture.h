// A pool controller with ball views on the standard ball area (72..1728 by 72..900, scale 1),
// recorded ball models and no physics world.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <tuple>

#include "ex/w_part/BallModels.h"
#include "ex/w_part/BallView.h"
#include "ex/w_part/PoolController.h"
#include "ex/world_/WorldBody.h"
#include "game/Conf.h"
#include "game/Game.h"

namespace aim_test {

using ex::w_part::BallPtr;
using ex::w_part::PoolController;
using ex::world_::WorldBody;

class PoolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    game::Game::S = 1;
    game::Conf::ACT_BALL_RADIUS = game::Conf::STD_BALL_RADIUS;
    setArea(72, 72, 1656, 828);
    ex::w_part::BallModels::install(&models);
    pool = std::make_shared<PoolController>();
    pool->random = [] { return 0.0; };
  }
  void TearDown() override { ex::w_part::BallModels::install(nullptr); }

  static void setArea(double l, double t, double w, double h) {
    WorldBody::DL = l;
    WorldBody::DT = t;
    WorldBody::DW = w;
    WorldBody::DH = h;
    WorldBody::DB = {l, t, w, h};
    WorldBody::EDGES = {{l, t}, {l + w, t}, {l + w, t + h}, {l, t + h}};
  }

  BallPtr add(int no, double x, double y, double r = 24) {
    auto b = std::make_shared<ex::w_part::BallView>(no, r);
    b->set_position2(x, y);
    pool->balls[no] = b;
    pool->ballsOnTable.push_back(b);
    return b;
  }

  static double dist(const BallPtr& a, const BallPtr& b) {
    return std::hypot(a->get_x() - b->get_x(), a->get_y() - b->get_y());
  }

  ex::w_part::RecordingBallModels models;
  std::shared_ptr<PoolController> pool;
};

}  // namespace aim_test
