#include "engine/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"

namespace engine {
namespace {

std::shared_ptr<Node> named(const std::string& n) {
  auto node = Node::create();
  node->set_name(n);
  return node;
}

std::string order(const Node& parent) {
  std::string s;
  for (const auto& c : parent.children()) s += c->name();
  return s;
}

void expect_near(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
}

TEST(NodeTree, EnterAndExitReachEveryNodeOfAnAttachedSubtree) {
  auto root = named("root");
  root->enter_as_root();
  std::vector<std::string> log;
  auto a = named("a"), b = named("b");
  for (auto* n : {a.get(), b.get()}) {
    n->set_event_listener(
        [&log, n](NodeEvent e) { log.push_back((e == NodeEvent::enter ? "+" : "-") + n->name()); });
  }
  a->add_child(b);
  EXPECT_TRUE(log.empty()) << "a detached subtree does not enter";
  root->add_child(a);
  EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b"}));
  EXPECT_TRUE(b->is_running());

  // Moving between two running parents: exit, then enter again, and only in the new list.
  auto other = named("other");
  root->add_child(other);
  log.clear();
  other->add_child(b);
  EXPECT_EQ(log, (std::vector<std::string>{"-b", "+b"}));
  EXPECT_EQ(a->child_count(), 0u);
  EXPECT_EQ(b->parent(), other.get());

  log.clear();
  root->remove_child(other);
  EXPECT_EQ(log, (std::vector<std::string>{"-b"}));
  EXPECT_FALSE(b->is_running());
  EXPECT_EQ(other->parent(), nullptr);
  root->exit_as_root();
}

TEST(NodeTree, ZOrderSortsStablyAndReSorts) {
  auto p = Node::create();
  auto a = named("A"), b = named("B"), c = named("C"), d = named("D");
  p->add_child(a, 1);
  p->add_child(b, 0);
  p->add_child(c, 1);
  p->add_child(d, 0);
  EXPECT_EQ(order(*p), "BDAC") << "ties keep the order in which they were added";
  a->set_local_z_order(-1);
  EXPECT_EQ(order(*p), "ABDC");
  // Re-numbering from list positions, as a holder that keeps its own order does.
  const std::vector<std::shared_ptr<Node>> wanted = {c, a, d, b};
  for (size_t i = 0; i < wanted.size(); ++i) wanted[i]->set_local_z_order(static_cast<int>(i) + 1);
  p->sort_children();
  EXPECT_EQ(order(*p), "CADB");
}

TEST(NodeTree, RemovedChildIsDestroyedWhenNothingElseHoldsIt) {
  auto p = Node::create();
  std::weak_ptr<Node> weak;
  {
    auto c = Node::create();
    weak = c;
    p->add_child(c);
  }
  EXPECT_FALSE(weak.expired());
  p->remove_all_children();
  EXPECT_TRUE(weak.expired());
}

TEST(NodeTransform, PositionRotationScaleAnchorAndAdditional) {
  struct Case {
    const char* what;
    Vec2 pos;
    float rotation;
    Vec2 scale;
    Vec2 anchor;
    Vec2 local;
    Vec2 expected;
  };
  const Case cases[] = {
      {"anchor at the centre", {100, 50}, 0, {1, 1}, {0.5f, 0.5f}, {0, 0}, {90, 30}},
      {"anchor top-left", {100, 50}, 0, {1, 1}, {0, 1}, {0, 40}, {100, 50}},
      {"90 degrees turns right (clockwise) with y up", {0, 0}, 90, {1, 1}, {0, 0}, {10, 0}, {0, -10}},
      {"90 degrees takes up to right", {0, 0}, 90, {1, 1}, {0, 0}, {0, 10}, {10, 0}},
      {"scale before position", {5, 5}, 0, {2, 3}, {0, 0}, {1, 1}, {7, 8}},
      {"negative scale mirrors about the anchor", {0, 0}, 0, {-1, 1}, {0.5f, 0}, {20, 0}, {-10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = Node::create();
    n->set_content_size({20, 40});
    n->set_position(c.pos);
    n->set_rotation(c.rotation);
    n->set_scale(c.scale.x, c.scale.y);
    n->set_anchor(c.anchor);
    expect_near(n->node_to_parent_transform().apply(c.local), c.expected);
  }
  auto n = Node::create();
  n->set_position(10, 0);
  n->set_additional_transform({1, 0.5f, 0, 1, 0, 0});  // shear y by x
  expect_near(n->node_to_parent_transform().apply(Vec2{2, 0}), {12, 1});
  n->clear_additional_transform();
  expect_near(n->node_to_parent_transform().apply(Vec2{2, 0}), {12, 0});
}

TEST(NodeTransform, WorldTransformAndBoundingBox) {
  auto root = Node::create();
  root->set_position(100, 200);
  root->set_scale(2);
  auto child = Node::create();
  child->set_position(10, 20);
  child->set_content_size({30, 40});
  child->set_anchor({0, 1});
  root->add_child(child);
  EXPECT_EQ(child->bounding_box(), (Rect{10, -20, 30, 40}));
  expect_near(child->convert_to_world_space({0, 40}), {120, 240});
  expect_near(child->convert_to_node_space({120, 240}), {0, 40});
  child->set_rotation(90);
  const Rect r = child->bounding_box();
  EXPECT_NEAR(r.x, -30, 1e-4);
  EXPECT_NEAR(r.y, 20 - 30, 1e-4);
  EXPECT_NEAR(r.width, 40, 1e-4);
  EXPECT_NEAR(r.height, 30, 1e-4);
}

TEST(NodeLook, OpacityCascadesOnlyThroughCascadingNodes) {
  auto a = Node::create(), b = Node::create(), c = Node::create();
  a->add_child(b);
  b->add_child(c);
  a->set_opacity(128);
  b->set_opacity(128);
  EXPECT_EQ(c->displayed_opacity(), 64);
  b->set_cascade_opacity(false);
  EXPECT_EQ(c->displayed_opacity(), 255);
  EXPECT_EQ(b->displayed_opacity(), 64);
}

TEST(NodeLook, CameraMaskReachesCurrentDescendantsOnly) {
  auto a = Node::create(), b = Node::create();
  a->add_child(b);
  a->set_camera_mask(2);
  EXPECT_EQ(b->camera_mask(), 2u);
  auto later = Node::create();
  a->add_child(later);
  EXPECT_EQ(later->camera_mask(), 1u);
  a->set_camera_mask(4, false);
  EXPECT_EQ(b->camera_mask(), 2u);
}

class NodeUpdates : public ::testing::Test {
 protected:
  void SetUp() override {
    AppConfig cfg;
    cfg.headless = true;
    ASSERT_TRUE(Application::create(cfg));
    scene = Node::create();
    Application::instance().run_scene(scene);
  }
  void TearDown() override {
    scene.reset();
    Application::destroy();
  }
  std::shared_ptr<Node> scene;
};

TEST_F(NodeUpdates, RunWhileRunningAndStopWhenDetached) {
  auto n = Node::create();
  int calls = 0;
  float last_dt = 0;
  n->schedule_update([&](float dt) {
    ++calls;
    last_dt = dt;
  });
  Application::instance().step(0.02);
  EXPECT_EQ(calls, 0) << "a node outside the running scene is not updated";
  scene->add_child(n);
  Application::instance().step(0.02);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(last_dt, 0.02f);
  scene->remove_child(n);
  EXPECT_FALSE(n->has_updates());
  scene->add_child(n);
  Application::instance().step(0.02);
  EXPECT_EQ(calls, 1) << "detaching discarded the callback";
}

TEST_F(NodeUpdates, CallbackMayUnscheduleItselfAndRemoveOthers) {
  auto a = Node::create(), b = Node::create();
  scene->add_child(a);
  scene->add_child(b);
  int a_calls = 0, b_calls = 0;
  UpdateId self = 0;
  self = a->schedule_update([&](float) {
    ++a_calls;
    a->unschedule_update(self);
    scene->remove_child(b);
  });
  b->schedule_update([&](float) { ++b_calls; });
  Application::instance().step();
  Application::instance().step();
  EXPECT_EQ(a_calls, 1);
  EXPECT_EQ(b_calls, 0);
}

}  // namespace
}  // namespace engine
