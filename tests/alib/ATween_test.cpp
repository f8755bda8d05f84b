#include "alib/ATween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using alib::ATween;
using alib::TweenFields;

// Every test starts and ends with an empty list, retained tweens included.
class ATweenTest : public ::testing::Test {
 protected:
  void SetUp() override { ATween::purgeAll(); }
  void TearDown() override { ATween::purgeAll(); }

  // Runs n frames of 20 ms.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) ATween::updateAll(20);
  }
};

// A target that logs every write, to show which setters ran.
class Probe : public alib::Tweenable {
 public:
  std::optional<double> get_attr(std::string_view name) const override {
    if (name == "alpha") return alpha;
    if (name == "x") return x;
    return std::nullopt;
  }
  double set_attr(std::string_view name, double v) override {
    writes.emplace_back(name);
    if (name == "alpha") alpha = v;
    if (name == "x") x = v;
    return v;
  }
  double alpha = 1, x = 0;
  std::vector<std::string> writes;
};

TEST_F(ATweenTest, UpdateAllWithEmptyListDoesNothing) {
  ATween::updateAll(20);
  EXPECT_EQ(ATween::get_activeCount(), 0u);
}

TEST_F(ATweenTest, TimersFireOnTheFrameThatPassesTheirDelayByOneMs) {
  struct Case {
    double delay;
    int frame;  // first frame (1-based) at which it fires
  };
  for (Case c : {Case{1, 1}, Case{20, 2}, Case{500, 26}, Case{0, 1}}) {
    ATween::purgeAll();
    int firedAt = 0, frame = 0;
    ATween::newTimer(c.delay, [&] { firedAt = frame; });
    while (firedAt == 0 && frame < 100) {
      ++frame;
      ATween::updateAll(20);
    }
    EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
    EXPECT_EQ(ATween::get_activeCount(), 0u);
  }
}

TEST_F(ATweenTest, DelayThenLinearRunThenCompletion) {
  TweenFields f{{"x", 0}};
  int done = 0;
  ATween::newTween(&f, 200, 200)->to({{"x", 100}})->onComplete([&] { ++done; })->start();
  struct Step {
    int frames;
    double x;
    int done;
  };
  // 200 ms of delay change nothing; then 20 ms frames move x by 10; 400 ms in, it completes.
  for (Step s : {Step{10, 0, 0}, Step{1, 10, 0}, Step{8, 90, 0}, Step{1, 100, 1}, Step{3, 100, 1}}) {
    frames(s.frames);
    EXPECT_DOUBLE_EQ(f.fields["x"], s.x);
    EXPECT_EQ(done, s.done);
  }
}

TEST_F(ATweenTest, YoyoRepeatEndsWhereItBeganWithOneCompletion) {
  TweenFields f{{"alpha", 1}};
  std::vector<double> ends;
  int done = 0;
  auto t =
      ATween::newTween(&f, 100)->to({{"alpha", 0.5}})->repeat(3, true)->onComplete([&] { ++done; })->start();
  for (int run = 0; run < 4; ++run) {
    frames(5);
    ends.push_back(f.fields["alpha"]);
  }
  EXPECT_EQ(ends, (std::vector<double>{0.5, 1, 0.5, 1}));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t->get_active());
}

TEST_F(ATweenTest, RepeatWithoutYoyoRestartsFromTheStart) {
  TweenFields f{{"x", 0}};
  ATween::newTween(&f, 100)->to({{"x", 10}})->repeat(1, false)->start();
  frames(5);
  EXPECT_DOUBLE_EQ(f.fields["x"], 10);
  frames(1);
  EXPECT_DOUBLE_EQ(f.fields["x"], 2);
}

TEST_F(ATweenTest, StopWithAndWithoutComplete) {
  struct Case {
    bool complete;
    double x;
    int done;
  };
  for (Case c : {Case{true, 100, 1}, Case{false, 20, 0}}) {
    TweenFields f{{"x", 0}};
    int done = 0;
    auto t = ATween::newTween(&f, 100)->to({{"x", 100}})->onComplete([&] { ++done; })->start();
    frames(1);
    t->stop(c.complete);
    frames(5);
    EXPECT_DOUBLE_EQ(f.fields["x"], c.x) << "complete " << c.complete;
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(ATween::get_activeCount(), 0u);
  }
}

TEST_F(ATweenTest, RetainedTimerSurvivesKillAllOthersDie) {
  int retained = 0, plain = 0;
  ATween::newTimer(100, [&] { ++retained; })->retain();
  ATween::newTimer(100, [&] { ++plain; });
  ATween::killAll();
  frames(10);
  EXPECT_EQ(retained, 1);
  EXPECT_EQ(plain, 0);
}

TEST_F(ATweenTest, KillAllWithCompleteFinishesEveryTween) {
  TweenFields f{{"x", 0}};
  int fired = 0;
  ATween::newTween(&f, 1000)->to({{"x", 5}})->start();
  ATween::newTimer(1000, [&] { ++fired; });
  ATween::killAll(true);
  EXPECT_DOUBLE_EQ(f.fields["x"], 5);
  EXPECT_EQ(fired, 1);
}

TEST_F(ATweenTest, KillTweenStopsOnlyThatTarget) {
  TweenFields a{{"x", 0}}, b{{"x", 0}};
  ATween::newTween(&a, 100)->to({{"x", 100}})->start();
  ATween::newTween(&b, 100)->to({{"x", 100}})->start();
  frames(1);
  ATween::killTween(&a);
  frames(5);
  EXPECT_DOUBLE_EQ(a.fields["x"], 20);
  EXPECT_DOUBLE_EQ(b.fields["x"], 100);
}

TEST_F(ATweenTest, PropertiesTheTargetLacksAreNotAnimated) {
  Probe p;
  ATween::newTween(&p, 20)->to({{"alpha", 0}, {"missing", 3}, {"x", 4}})->start();
  frames(1);
  EXPECT_EQ(p.writes, (std::vector<std::string>{"alpha", "x"}));
  EXPECT_DOUBLE_EQ(p.alpha, 0);
  EXPECT_DOUBLE_EQ(p.x, 4);
}

TEST_F(ATweenTest, DestroyedTargetIsNeverTouched) {
  int done = 0;
  auto p = std::make_unique<Probe>();
  auto t = ATween::newTween(p.get(), 100)->to({{"alpha", 0}})->onComplete([&] { ++done; })->start();
  frames(1);
  p.reset();  // under the sanitizers, any later write would be reported
  frames(10);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(t->get_active());
  EXPECT_EQ(t->get_target(), nullptr);
  ATween::killTween(nullptr);
}

TEST_F(ATweenTest, TimerKilledByAnEarlierCallbackOfTheSameFrameStaysSilent) {
  int second = 0;
  ATween::newTimer(1, [] { ATween::killAll(); });
  ATween::newTimer(1, [&] { ++second; });
  frames(1);
  EXPECT_EQ(second, 0);
}

TEST_F(ATweenTest, TweensStartedByCallbacksMoveFromTheNextFrame) {
  std::vector<int> order;
  int frame = 0;
  ATween::newTimer(1, [&] {
    order.push_back(frame);
    ATween::newTimer(1, [&] { order.push_back(frame); });
  });
  for (frame = 1; frame <= 3; ++frame) ATween::updateAll(20);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ATweenTest, CallbackMayRestartItsOwnTween) {
  TweenFields f{{"x", 0}};
  int runs = 0;
  alib::ATweenPtr t = ATween::newTween(&f, 20)->to({{"x", 1}});
  t->onComplete([&] {
     if (++runs < 3) t->start();
   })->start();
  frames(10);
  EXPECT_EQ(runs, 3);
}

TEST_F(ATweenTest, StartingTwiceDoesNotDoubleTheSpeed) {
  TweenFields f{{"x", 0}};
  auto t = ATween::newTween(&f, 100)->to({{"x", 100}})->start();
  t->start();
  EXPECT_EQ(ATween::get_activeCount(), 1u);
  frames(1);
  EXPECT_DOUBLE_EQ(f.fields["x"], 20);
}

TEST_F(ATweenTest, CopiedTargetDoesNotInheritTheTweens) {
  auto original = std::make_unique<TweenFields>(TweenFields{{"x", 0}});
  TweenFields copy = *original;
  auto t = ATween::newTween(original.get(), 100)->to({{"x", 100}})->start();
  original.reset();
  frames(1);
  EXPECT_DOUBLE_EQ(copy.fields["x"], 0);
  EXPECT_FALSE(t->get_active());
}

}  // namespace
