#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "physics/MyPoolWorld.h"

namespace {

using ex::world_::WorldView;
using nlohmann::json;

class ShotCycle : public world_test::WorldFixture {
 protected:
  // The ball data of every ball where its view stands, with a speed for ball 0.
  json restingBalls(WorldView& v, double cueVx = 0) {
    json balls = json::array();
    for (const auto& b : v._pool->ballsOnTable)
      balls.push_back(
          {{"no", b->no}, {"x", b->get_x()}, {"y", b->get_y()}, {"vx", b->no == 0 ? cueVx : 0.0}, {"vy", 0}});
    return balls;
  }
  static json answer(json bb, json bh, json balls = json::array(), int stat = 0) {
    return {{"collisions", {{"BB", std::move(bb)}, {"BEs", 0}, {"BH", std::move(bh)}}},
            {"balls", std::move(balls)},
            {"onEnterStatic", stat}};
  }
  // Advances tweens only, as frames do before the world steps.
  static void tweenFrames(int n) {
    for (int i = 0; i < n; ++i) alib::ATween::updateAll(20);
  }
  static std::vector<int> numbers(const std::vector<std::shared_ptr<ex::w_part::BallView>>& balls) {
    std::vector<int> out;
    for (const auto& b : balls) out.push_back(b->no);
    return out;
  }
};

TEST_F(ShotCycle, ReleaseWithoutPowerStrikesNothing) {
  auto& v = open();
  v._cueShotResult.foul = 3;
  const size_t before = sounds().calls.size();
  v.get_scriptCue().power = 0;
  EXPECT_FALSE(v.shotCueBall());
  EXPECT_EQ(sounds().calls.size(), before);
  EXPECT_EQ(v._cueShotResult.foul, 3);
  EXPECT_TRUE(v.get_scriptCue().enabled);
}

TEST_F(ShotCycle, StrikeClearsTheShotAndDisablesTheTable) {
  auto& v = open();
  EXPECT_TRUE(v.get_body()->get_enabled());
  v._cueShotResult.foul = 3;
  v._pool->getBall(3)->showHalo(9);
  v.get_scriptCue().power = 0.4;
  EXPECT_TRUE(v.shotCueBall());
  EXPECT_EQ(v._cueShotResult.foul, 0);
  EXPECT_FALSE(v._pool->getBall(3)->_halo);
  EXPECT_EQ(soundCount("sound/game/cue_collision.mp3"), 1);
  EXPECT_FALSE(v.get_body()->get_enabled());
  EXPECT_FALSE(v.get_scriptCue().enabled);
  EXPECT_EQ(v.get_scriptCue().power, 0);
}

TEST_F(ShotCycle, ContactsAreRecordedWithOneSoundPerFrame) {
  auto& v = open();
  struct Case {
    double cueSpeed;
    json bb;
    size_t all, cue;
    const char* sound;
  };
  const Case cases[] = {
      {500, {0, 1, 2, 3}, 2, 1, "sound/game/ball_collision.mp3"},
      {300, {0, 1}, 1, 1, "sound/game/ball_collision_3.mp3"},
      {900, {4, 5}, 1, 0, "sound/game/ball_collision_3.mp3"},
  };
  for (const Case& c : cases) {
    v._cueShotResult.clear();
    v.applyWorldAnswer(answer(json::array(), json::array(), restingBalls(v, c.cueSpeed)));
    sounds().calls.clear();
    v.applyWorldAnswer(answer(c.bb, json::array()));
    EXPECT_EQ(v._cueShotResult.ballCollisions.size(), c.all);
    EXPECT_EQ(v._cueShotResult.cueBallCollisions.size(), c.cue);
    EXPECT_EQ(sounds().calls, std::vector<std::string>{std::string("effect ") + c.sound});
  }
  EXPECT_TRUE(v._pool->hasBallCollision);
  EXPECT_EQ(v._cueShotResult.ballCollisions[0]->ballB->no, 5);
}

TEST_F(ShotCycle, PotsKeepTheCueBallOnTheTableAndAnimateInOrder) {
  auto& v = open();
  v.applyWorldAnswer(answer(json::array(), json::array(), restingBalls(v, 0)));
  v.applyWorldAnswer(answer(json::array(), {0, 3, 5, 2, 9, 2}));
  EXPECT_EQ(numbers(v._cueShotResult.ballPots), (std::vector<int>{0, 5, 9}));
  EXPECT_EQ(numbers(v._pool->ballsInPacket), (std::vector<int>{5, 9}));
  EXPECT_TRUE(WorldView::hasNumber(v._pool->ballsOnTable, 0));
  EXPECT_FALSE(WorldView::hasNumber(v._pool->ballsOnTable, 5));
  EXPECT_EQ(v._pool->ballsOnTable.size(), 14u);
  EXPECT_EQ(numbers(*v.v2w_syncs), (std::vector<int>{0, 5, 9}));

  // While dropping, the views ignore the world's data and are sent every frame.
  auto five = v._pool->getBall(5);
  const double x0 = five->get_x();
  v.applyWorldAnswer(answer(json::array(), json::array(),
                            json::array({{{"no", 5}, {"x", 10}, {"y", 10}, {"vx", 0}, {"vy", 0}}})));
  EXPECT_EQ(five->get_x(), x0);
  EXPECT_EQ(five->data->x, 10);
  tweenFrames(1);
  const std::string sync = v.buildSyncText();
  EXPECT_EQ(sync.substr(0, 2), "0,");
  EXPECT_NE(sync.find(",5,"), std::string::npos);
  EXPECT_NE(sync.find(",9,"), std::string::npos);

  tweenFrames(200);
  EXPECT_TRUE(v.v2w_syncs->empty());
  EXPECT_EQ(v.buildSyncText(), "");
  EXPECT_EQ(soundCount("sound/game/pocket.mp3"), 3);
  EXPECT_FALSE(five->shadow->get_visible());
  EXPECT_TRUE(models.models[5].in2d);
  EXPECT_EQ(models.models[5].layer, v.get_body()->_potLayer.get());
  // Pocket 2 (bottom right) sends the ball back towards the table: up and to the left.
  const double k = 3 * 24;
  EXPECT_NEAR(five->get_x(), 1746 - k, 1e-6);
  EXPECT_NEAR(five->get_y(), 918 - k, 1e-6);
  EXPECT_FALSE(five->w2v_sync);
}

TEST_F(ShotCycle, RespottingADroppingBallEndsItsAnimation) {
  auto& v = open();
  v.applyWorldAnswer(answer(json::array(), {0, 1}));
  tweenFrames(2);
  auto cue = v._pool->get_cueBall();
  v._pool->placeBall(cue, 900, 486, 0);
  v.onCompletePlaceBall(cue);
  tweenFrames(100);
  EXPECT_EQ(cue->get_x(), 900);
  EXPECT_TRUE(v.v2w_syncs->empty());
  EXPECT_TRUE(cue->w2v_sync);
  EXPECT_TRUE(cue->shadow->get_visible());
  EXPECT_EQ(models.models[0].layer, v.get_body()->_itemLayer.get());
}

TEST_F(ShotCycle, PotDurationFollowsSpeedAndFrameScale) {
  struct Case {
    double distance;
    std::optional<double> speed;
    double scale, ms;
  };
  const double minMs = 240.0 / ex::w_part::PoolController::MIN_POT_SPEED * 1000;
  const Case cases[] = {{240, 480, 1, 500},
                        {240, 480, 2, 250},
                        {240, 0, 1, minMs},
                        {240, std::nullopt, 1, minMs},
                        {240, 10, 1, minMs}};
  for (const Case& c : cases) {
    game::Conf::POOL_FRAME_SCALE = c.scale;
    EXPECT_NEAR(ex::w_part::PoolController::potTweenMs(c.distance, c.speed), c.ms, 1e-9);
  }
  game::Conf::POOL_FRAME_SCALE = 1;
}

TEST_F(ShotCycle, NoSteppingAfterGameOver) {
  auto& v = open();
  v.get_scriptCue().power = 0.4;
  ASSERT_TRUE(v.shotCueBall());
  frames(2);
  const double x = v._pool->get_cueBall()->get_x();
  v.model->gameOver(true, v.model->curPlayer, nullptr);
  EXPECT_TRUE(v.isMyWin);
  frames(5);
  EXPECT_EQ(v._pool->get_cueBall()->get_x(), x);
}

TEST_F(ShotCycle, BreakRunsToRestWithItsPotsInOrder) {
  auto& v = open();
  // Straight at the apex, as hard as a player can.
  v.get_scriptCue().direction = 0;
  v.get_scriptCue().power = 76.8 / game::Conf::MAX_CUE_POWER;
  ASSERT_TRUE(v.shotCueBall());
  std::vector<int> reported;
  int frame = 0;
  // Record what the world reports, frame by frame, as the cycle does.
  while (v.staticCount == 0 && frame < 3000) {
    alib::ATween::updateAll(20);
    const std::string& a = v._pool->model->onFrame(game::Main::argv.frameSec, 6, 8, v.buildSyncText());
    ++frame;
    if (a.empty()) continue;
    json j = json::parse(a);
    for (size_t i = 0; i + 1 < j["collisions"]["BH"].size(); i += 2)
      reported.push_back(j["collisions"]["BH"][i]);
    v.applyWorldAnswer(j);
  }
  ASSERT_EQ(v.staticCount, 1) << "the balls never came to rest";
  EXPECT_EQ(v.potLog, reported);
  EXPECT_FALSE(v._cueShotResult.ballCollisions.empty());
  EXPECT_EQ(v._cueShotResult.ballCollisions[0]->ballA->no, 0);
  EXPECT_EQ(v._cueShotResult.ballCollisions[0]->ballB->no, 1);
  for (int no : reported) {
    if (no != 0) {
      EXPECT_TRUE(WorldView::hasNumber(v._pool->ballsInPacket, no));
    }
  }
  EXPECT_EQ(v._pool->ballsOnTable.size() + v._pool->ballsInPacket.size(), 16u);
  // Balls that moved have rolled.
  int rolled = 0;
  for (const auto& b : v._pool->ballsOnTable) rolled += b->_q.w < 0.999;
  EXPECT_GT(rolled, 5);
  // The turn came back to the user.
  EXPECT_TRUE(v.get_body()->get_enabled());
}

TEST_F(ShotCycle, MissedShotAndTheComputersBallInHand) {
  auto& v = open();
  // Away from the rack, gently: the cue ball touches no ball.
  v.get_scriptCue().direction = 90;
  v.get_scriptCue().power = 0.03;
  ASSERT_TRUE(v.shotCueBall());
  for (int i = 0; i < 3000 && v.staticCount == 0; ++i) frames(1);
  ASSERT_EQ(v.staticCount, 1);
  EXPECT_TRUE(v._cueShotResult.ballCollisions.empty());
  EXPECT_FALSE(v._pool->hasBallCollision);
  auto cue = v._pool->get_cueBall();
  ASSERT_NE(cue->get_y(), 72 + 414);
  v.com_placeBall(cue);
  tweenFrames(60);
  EXPECT_EQ(cue->get_x(), 72 + 414);
  EXPECT_EQ(cue->get_y(), 72 + 414);
  EXPECT_TRUE(cue->w2v_sync);
}

TEST_F(ShotCycle, ComputerAimsDrawsBackAndStrikes) {
  auto& v = open<ex::world_::TableTestView>(100);
  // The user breaks softly; then the computer plays by its timers.
  v.get_scriptCue().direction = 0;
  v.get_scriptCue().power = 0.2;
  ASSERT_TRUE(v.shotCueBall());
  for (int i = 0; i < 3000 && v.staticCount == 0; ++i) frames(1);
  ASSERT_EQ(v.staticCount, 1);
  ASSERT_TRUE(v.model->curPlayer->get_isAI());
  const size_t strikes = soundCount("sound/game/cue_collision.mp3");
  frames(2000 / 20 + 1);
  EXPECT_EQ(soundCount("sound/game/cue_collision.mp3"), strikes + 1);
  EXPECT_FALSE(std::isnan(v._pool->computedShotResult.r));
}

}  // namespace

namespace {

class Lifecycle : public world_test::WorldFixture {};

TEST_F(Lifecycle, FrameScaleStretchesTheWorldsStep) {
  // The cue ball after n frames at scale 2 stands where it stands after 2n frames at scale 1.
  auto travel = [&](double scale, int n) {
    game::Conf::POOL_FRAME_SCALE = scale;
    auto& v = open();
    v.get_scriptCue().power = 0.2;
    EXPECT_TRUE(v.shotCueBall());
    frames(n);
    const double x = v._pool->get_cueBall()->get_x();
    view->remove_from_parent();
    view.reset();
    return x - (72 + 414);
  };
  const double slow = travel(1, 20), fast = travel(2, 10);
  game::Conf::POOL_FRAME_SCALE = 1;
  EXPECT_GT(slow, 100);
  EXPECT_NEAR(fast, slow, 0.01 * slow);  // the world integrates a longer step a little differently
}

TEST_F(Lifecycle, LeavingTheStageReleasesTheTable) {
  auto& v = open();
  EXPECT_EQ(WorldView::ins, &v);
  EXPECT_EQ(game::Main::table, &v);
  EXPECT_EQ(static_cast<long long>(v.getGameTimeMs()) % 1000, 0);
  EXPECT_EQ(v.get_cname(), "TableTestView");
  auto pool = v._pool;
  view->remove_from_parent();
  EXPECT_EQ(WorldView::ins, nullptr);
  EXPECT_EQ(game::Main::table, nullptr);
  EXPECT_EQ(pool->model, nullptr);
  frames(3);  // the frame loop has no table to step
}

}  // namespace
