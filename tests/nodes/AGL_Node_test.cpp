#include <gtest/gtest.h>

#include <vector>

#include "NodesFixture.h"
#include "aal/AGL_Image.h"
#include "aal/AGL_Text.h"
#include "aui/BaseView.h"
#include "engine/Node.h"
#include "game/AEvent.h"

using aal::AGL_Image;
using aal::AGL_Node;
using aal::AGL_Rect;
using aal::NodePtr;
using game::AEvent;
using nodes_test::NodesFixture;

namespace {

class NodeTest : public NodesFixture {
 protected:
  // Listeners may still run when the fixture takes the stage down, so what they write lives here.
  std::vector<std::string> seen;
  int added = 0, removed = 0;
};

std::shared_ptr<AGL_Image> image30x40(double x, double y) {
  auto img = std::make_shared<AGL_Image>();
  img->set_src("image_file/{p}/img30x40.png");
  img->set_position2(x, y);
  return img;
}

std::vector<std::string> names(const AGL_Node& n) {
  std::vector<std::string> out;
  for (const NodePtr& c : n._myChildren) out.push_back(c->get_name());
  return out;
}

std::shared_ptr<AGL_Node> named(const std::string& name) {
  auto n = std::make_shared<AGL_Node>();
  n->set_name(name);
  return n;
}

TEST_F(NodeTest, NewPlainNodeHasItsDefaults) {
  AGL_Node n;
  EXPECT_EQ(n._myAX, 0);
  EXPECT_EQ(n._myAY, 1);
  EXPECT_EQ(n.get_view()->anchor(), (engine::Vec2{0, 1}));
  EXPECT_EQ(n.get_alpha(), 1);
  EXPECT_TRUE(n.get_visible());
  EXPECT_EQ(n.get_camera_bit(), 1);
  EXPECT_EQ(n.get_num_children(), 0);
  EXPECT_FALSE(n.get_interactive() || n.get_interactiveChildren() || n.get_interactiveTarget() ||
               n.get_interactiveTransform());
  EXPECT_TRUE(n.get_view()->cascades_opacity());
}

TEST_F(NodeTest, VerticalValuesAreNegatedForTheEngine) {
  AGL_Node n;
  n.set_y(30);
  EXPECT_EQ(n.get_y(), 30);
  EXPECT_EQ(n.get_view()->y(), -30);
  n.set_position2(7, 9);
  EXPECT_EQ(n.get_position(), (aal::AGL_Point{7, 9}));
  EXPECT_EQ(n.get_view()->position(), (engine::Vec2{7, -9}));
  n.set_x(-4);
  EXPECT_EQ(n.get_view()->x(), -4);
}

TEST_F(NodeTest, AlphaIsKeptInEightBits) {
  struct Case {
    double set, read;
  } cases[] = {{0.5, 127 / 255.0}, {1, 1}, {0, 0}, {0.999, 254 / 255.0}, {1.5, 1}, {-0.2, 0}};
  for (const Case& c : cases) {
    AGL_Node n;
    n.set_alpha(c.set);
    EXPECT_DOUBLE_EQ(n.get_alpha(), c.read) << "alpha " << c.set;
  }
}

TEST_F(NodeTest, MovingBetweenParentsOnStageLeavesAndEntersOnce) {
  auto a = named("a"), b = named("b"), child = named("c");
  game::Game::ins->add_child(a);
  game::Game::ins->add_child(b);
  a->add_child(child);
  child->on(AEvent::ADDED_TO_STAGE, [&] { seen.push_back("added"); });
  child->on(AEvent::REMOVED_FROM_STAGE, [&] { seen.push_back("removed"); });
  b->add_child(child);
  EXPECT_EQ(seen, (std::vector<std::string>{"removed", "added"}));
  EXPECT_EQ(a->get_num_children(), 0);
  EXPECT_EQ(b->get_child_index(child.get()), 0);
  EXPECT_EQ(child->get_parent(), b.get());
  EXPECT_EQ(child->get_view()->parent(), b->get_view());
}

TEST_F(NodeTest, StageEventsReachEveryNodeOfAnAttachedSubtree) {
  auto top = named("top"), mid = named("mid"), leaf = named("leaf");
  top->add_child(mid);
  mid->add_child(leaf);
  for (auto* n : {top.get(), mid.get(), leaf.get()}) {
    n->on(AEvent::ADDED_TO_STAGE, [&] { ++added; });
    n->on(AEvent::REMOVED_FROM_STAGE, [&] { ++removed; });
  }
  AGL_Node detached;
  detached.add_child(top);
  EXPECT_EQ(added, 0) << "not on the stage";
  game::Game::ins->add_child(top);
  EXPECT_EQ(added, 3);
  game::Game::ins->remove_child(top);
  EXPECT_EQ(removed, 3);
  game::Game::ins->add_child(top);
  EXPECT_EQ(added, 6) << "entering again emits again";
}

TEST_F(NodeTest, LocalBoxUnitesChildrenAndContainsTheOrigin) {
  struct Case {
    const char* what;
    double x, y, sx, sy;
    AGL_Rect box;
  } cases[] = {
      {"image at (10, 20)", 10, 20, 1, 1, {0, 0, 40, 60}},
      {"image at (-10, 5)", -10, 5, 1, 1, {-10, 0, 30, 45}},
      {"container scaled by 2", 10, 20, 2, 2, {0, 0, 80, 120}},
  };
  for (const Case& c : cases) {
    AGL_Node box;
    box.add_child(image30x40(c.x, c.y));
    box.set_scale(c.sx, c.sy);
    EXPECT_EQ(box.get_localBox(), c.box) << c.what;
  }
  AGL_Node outer;
  auto inner = std::make_shared<AGL_Node>();
  inner->add_child(image30x40(10, 20));
  inner->set_position2(100, 0);
  outer.add_child(inner);
  // The container's box does not hold its position, so the parent adds it.
  EXPECT_EQ(outer.get_localBox(), (AGL_Rect{0, 0, 140, 60}));
  EXPECT_EQ(outer.get_width(), 140);
  EXPECT_EQ(outer.get_height(), 60);
}

TEST_F(NodeTest, SelfBoxPrefersRecordedSizeThenContentSize) {
  auto img = image30x40(3, 4);
  EXPECT_EQ(img->get_localSelfBox(), (AGL_Rect{3, 4, 30, 40}));
  img->set_scale(2, 0.5);
  EXPECT_EQ(img->get_localSelfBox(), (AGL_Rect{3, 4, 60, 20}));
  img->_myW = 0;
  EXPECT_EQ(img->get_localSelfBox(), (AGL_Rect{3, 4, 60, 20})) << "falls back to the content size";
}

TEST_F(NodeTest, SetWidthScalesTheEngineNodeOnly) {
  auto img = image30x40(0, 0);
  img->set_width(60);
  img->set_height(20);
  EXPECT_EQ(img->get_view()->scale_x(), 2);
  EXPECT_EQ(img->get_view()->scale_y(), 0.5);
  EXPECT_EQ(img->get_scaleX(), 1);
  EXPECT_EQ(img->get_width(), 60);
  EXPECT_EQ(img->get_height(), 20);
}

TEST_F(NodeTest, TransformWithoutShearSetsScaleAndPosition) {
  AGL_Node n;
  n.set_transform(5, 6, 2, 0, 0, 3);
  EXPECT_EQ(n.get_scaleX(), 2);
  EXPECT_EQ(n.get_scaleY(), 3);
  EXPECT_EQ(n.get_position(), (aal::AGL_Point{5, 6}));
  EXPECT_TRUE(n.get_view()->additional_transform().is_identity());

  AGL_Node sheared;
  sheared.set_transform(5, 6, 1, 0.5, 0, 1);
  EXPECT_EQ(sheared.get_position(), (aal::AGL_Point{0, 0}));
  EXPECT_EQ(sheared.get_scaleX(), 1);
  EXPECT_EQ(sheared.get_scaleY(), 1);
  engine::AffineTransform t = sheared.get_view()->additional_transform();
  EXPECT_EQ(t, (engine::AffineTransform{1, -0.5f, 0, 1, 5, -6}));
}

TEST_F(NodeTest, SetChildIndexMovesUpToTheExactIndex) {
  struct Case {
    int from, to;
    std::vector<std::string> order;
  } cases[] = {
      {0, 2, {"B", "C", "A", "D"}}, {0, 3, {"B", "C", "D", "A"}}, {1, 1, {"A", "B", "C", "D"}},
      {2, 3, {"A", "B", "D", "C"}}, {0, 9, {"B", "C", "D", "A"}},
  };
  for (const Case& c : cases) {
    AGL_Node p;
    for (const char* n : {"A", "B", "C", "D"}) p.add_child(named(n));
    p.set_child_index(p.get_child_at(c.from), c.to);
    EXPECT_EQ(names(p), c.order) << c.from << " to " << c.to;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.get_child_at(i)->get_view()->local_z_order(), i + 1);
  }
}

TEST_F(NodeTest, ChildListOperations) {
  AGL_Node p;
  auto a = named("A"), b = named("B"), c = named("C");
  p.add_child(a);
  p.add_child(c);
  p.add_child_at(b, 1);
  EXPECT_EQ(names(p), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(p.get_child_at(3), nullptr);
  EXPECT_EQ(p.get_child_at(-1), nullptr);
  AGL_Node stranger;
  EXPECT_EQ(p.get_child_index(&stranger), -1);
  // Draw order follows the list.
  const auto& drawn = p.get_view()->children();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], a->get_view_ref());
  EXPECT_EQ(drawn[2], c->get_view_ref());
  p.add_child(a);  // re-adding moves it on top
  EXPECT_EQ(names(p), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(p.remove_child_at(0), b);
  EXPECT_EQ(b->get_parent(), nullptr);
  EXPECT_EQ(b->get_view()->parent(), nullptr);
  p.remove_all_children();
  EXPECT_EQ(p.get_num_children(), 0);
  EXPECT_EQ(a->get_parent(), nullptr);
  EXPECT_EQ(p.get_view()->child_count(), 0u);
}

TEST_F(NodeTest, StageIsFoundThroughAncestors) {
  auto n = named("n");
  EXPECT_EQ(n->get_stage(), nullptr);
  auto holder = named("holder");
  holder->add_child(n);
  game::Game::ins->add_child(holder);
  EXPECT_EQ(n->get_stage(), game::Stage::ins.get());
  EXPECT_EQ(game::Game::ins->get_stage(), game::Stage::ins.get());
  EXPECT_EQ(game::Stage::ins->get_stage(), nullptr);
}

TEST_F(NodeTest, CameraBitReachesCurrentDescendantsOnly) {
  auto p = named("p"), child = named("child"), grandchild = named("gc");
  child->add_child(grandchild);
  p->add_child(child);
  p->set_camera_bit(4);
  EXPECT_EQ(grandchild->get_view()->camera_mask(), 4u);
  EXPECT_EQ(grandchild->get_camera_bit(), 4);
  auto later = named("later");
  p->add_child(later);
  EXPECT_EQ(later->get_view()->camera_mask(), 1u);
}

TEST_F(NodeTest, LocalPointOfAWindowPoint) {
  // Game at (0, 30) with WS 0.5; a view at (100, 50) holding a node at (10, 20).
  auto view = named("view");
  auto n = named("n");
  view->set_position2(100, 50);
  n->set_position2(10, 20);
  view->add_child(n);
  game::Game::ins->add_child(view);
  struct Case {
    const AGL_Node* node;
    aal::AGL_Point window, local;
  } cases[] = {
      {game::Game::ins.get(), {50, 40}, {100, 20}},
      {view.get(), {50, 40}, {0, -30}},
      {n.get(), {60, 70}, {10, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.node->toLocalPoint(c.window), c.local) << c.node->get_name();
  view->set_scale(2, 2);
  // Intermediate scales divide the whole sum.
  EXPECT_EQ(n->toLocalPoint({60, 70}), (aal::AGL_Point{120 / 2.0 - 110, 80 / 2.0 - 70}));
}

TEST_F(NodeTest, PropertiesByNameCallTheSetters) {
  struct Case {
    const char* name;
    double value;
  } cases[] = {{"x", 12},        {"y", 34},      {"scaleX", 2},      {"scaleY", 3},
               {"rotation", 45}, {"visible", 0}, {"interactive", 1}, {"interactiveTarget", 1}};
  for (const Case& c : cases) {
    AGL_Node n;
    EXPECT_EQ(n.set_attr(c.name, c.value), c.value) << c.name;
    EXPECT_EQ(n.get_attr(c.name), c.value) << c.name;
  }
  AGL_Node n;
  n.set_attr("y", 8);
  EXPECT_EQ(n.get_view()->y(), -8) << "the setter runs, not a field write";
  n.set_attr("alpha", 0.5);
  EXPECT_DOUBLE_EQ(*n.get_attr("alpha"), 127 / 255.0);
  EXPECT_FALSE(n.get_attr("nonsense").has_value());
}

TEST_F(NodeTest, TweensAnimateThroughTheAccessors) {
  auto n = named("n");
  alib::ATween::newTween(n.get(), 100)->to({{"x", 100}, {"alpha", 0}})->start();
  frames(2);
  EXPECT_DOUBLE_EQ(n->get_x(), 40);
  EXPECT_EQ(n->get_view()->x(), 40);
  frames(3);
  EXPECT_EQ(n->get_x(), 100);
  EXPECT_EQ(n->get_alpha(), 0);
}

TEST_F(NodeTest, BundleEntryBuildsAndBindsChildren) {
  auto home = std::make_shared<aui::BaseView>("ex.view_.Home");
  ASSERT_EQ(home->get_num_children(), 3);
  EXPECT_EQ(&home->field<AGL_Image>("_close"), home->get_child_at(1).get());
  EXPECT_EQ(home->field<AGL_Image>("_close").get_position(), (aal::AGL_Point{100, 50}));
  EXPECT_EQ(home->field<aal::AGL_Text>("_title").get_value(), "Felt");
  EXPECT_EQ(home->find_field<aal::AGL_Text>("_close"), nullptr) << "wrong kind";
  EXPECT_EQ(home->find_field<AGL_Node>("_missing"), nullptr);
  AGL_Node empty("no.such.entry");
  EXPECT_EQ(empty.get_num_children(), 0);
}

TEST_F(NodeTest, MissingBoundChildStopsNamingViewAndChild) {
  auto home = std::make_shared<aui::BaseView>("ex.view_.Home");
  EXPECT_DEATH(home->field<AGL_Image>("_singleMode"), "aui.BaseView.*_singleMode.*missing");
  EXPECT_DEATH(home->field<aal::AGL_Text>("_close"), "_close.*wrong kind");
}

// ---- ownership and lifetime (run under the asan preset) ----

TEST_F(NodeTest, RemovedChildReferencedNowhereIsFreed) {
  std::weak_ptr<AGL_Node> weak;
  {
    AGL_Node p;
    auto c = named("c");
    weak = c;
    p.add_child(std::move(c));
    EXPECT_FALSE(weak.expired()) << "the parent holds it";
    p.remove_child_at(0);
  }
  EXPECT_TRUE(weak.expired());
}

TEST_F(NodeTest, ChildOutlivingItsParentForgetsIt) {
  auto child = named("c");
  {
    auto p = named("p");
    p->add_child(child);
    game::Game::ins->add_child(p);
    game::Game::ins->remove_child(p);
  }
  EXPECT_EQ(child->get_parent(), nullptr);
  EXPECT_EQ(child->get_view()->parent(), nullptr);
  auto other = named("other");
  other->add_child(child);  // must not reach the freed parent
  EXPECT_EQ(child->get_parent(), other.get());
}

TEST_F(NodeTest, TweenOfAFreedNodeNeverTouchesIt) {
  auto n = named("n");
  alib::ATween::newTween(n.get(), 100)->to({{"x", 100}})->retain()->start();
  n.reset();
  frames(10);
  EXPECT_EQ(alib::ATween::get_activeCount(), 0u);
}

TEST_F(NodeTest, ListenerMayFreeItsOwnNodeDuringAnEmit) {
  auto p = named("p");
  std::weak_ptr<AGL_Node> weak;
  {
    auto c = named("c");
    weak = c;
    p->add_child(c);
  }
  AGL_Node* raw = weak.lock().get();
  int calls = 0;
  raw->on("custom", [&] { ++calls; });
  raw->on("custom", [p, raw] { p->remove_child(raw); });  // the last reference goes here
  raw->on("custom", [&] { ++calls; });
  raw->emit("custom");
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(calls, 1) << "the emit ends with its emitter";
}

}  // namespace
