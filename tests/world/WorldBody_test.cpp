#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "ex/w_part/ItemCylinder.h"
#include "ex/world_/WorldExports.h"
#include "model/Layout.h"

namespace {

using ex::world_::WorldBody;

class Body : public world_test::WorldFixture {};

TEST_F(Body, InitMeasuresTheTableAndDropsTheBallBounds) {
  auto& v = open();
  WorldBody* body = v.get_body();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->get_field("_ballBounds"), nullptr);
  for (const auto& c : body->_myChildren) EXPECT_NE(c->get_name(), "_ballBounds");
  EXPECT_EQ(WorldBody::DB.x, 72);
  EXPECT_EQ(WorldBody::DB.y, 72);
  EXPECT_EQ(WorldBody::DB.width, 1656);
  EXPECT_EQ(WorldBody::DB.height, 828);
  EXPECT_EQ(WorldBody::EDGES.size(), 4u);
  EXPECT_EQ(WorldBody::EDGES[2].x, 1728);
  EXPECT_EQ(WorldBody::EDGES[2].y, 900);
  EXPECT_EQ(WorldBody::TW, 1800);
  EXPECT_EQ(WorldBody::TH, 972);
  // Layer order: items right above the pockets, shadows right above the cushion art, then the
  // pot layer and the drawing on top.
  auto& holes = body->field<aal::AGL_Node>("_holeLayer");
  auto& edges = body->field<aal::AGL_Node>("_edgeLayer");
  EXPECT_EQ(body->get_child_index(body->_itemLayer.get()), body->get_child_index(&holes) + 1);
  EXPECT_EQ(body->get_child_index(body->_shadowLayer.get()), body->get_child_index(&edges) + 1);
  EXPECT_EQ(body->get_child_index(body->_box2dLayer.get()), body->get_num_children() - 1);
  EXPECT_EQ(body->get_child_index(body->_potLayer.get()), body->get_num_children() - 2);
  EXPECT_FALSE(body->_itemLayer->get_interactive());
  EXPECT_FALSE(edges.get_interactiveChildren());
  EXPECT_EQ(body->_itemLayer->get_camera_bit(), game::G::CAMERA_3D);
  // Sixteen balls, each with its model, shadow and place in the pool.
  EXPECT_EQ(v._pool->ballsOnTable.size(), 16u);
  EXPECT_EQ(body->_shadowLayer->get_num_children(), 16);
  EXPECT_EQ(models.models.size(), 16u);
  EXPECT_EQ(models.models[9].face, 9);
  EXPECT_EQ(v._pool->get_cueBall()->get_x(), 72 + 414);
  EXPECT_EQ(v._pool->get_eightBall()->no, 8);
  EXPECT_EQ(soundCount("sound/game/rack.mp3"), 1);
}

TEST_F(Body, ItemWalkBuildsBallsAndCylindersAndSkipsStrayNumbers) {
  auto& v = open<world_test::FixedRackView>(std::vector<double>{1, 400, 300, 0, 24, 7, 2, 900, 500, 30},
                                            std::vector<double>{}, false);
  EXPECT_EQ(v._pool->balls.size(), 1u);
  EXPECT_EQ(v._pool->ballsOnTable.size(), 1u);
  int cylinders = 0;
  for (const auto& c : v.get_body()->_itemLayer->_myChildren) {
    if (auto* cyl = dynamic_cast<ex::w_part::ItemCylinder*>(c.get())) {
      ++cylinders;
      EXPECT_EQ(cyl->get_x(), 900);
      EXPECT_EQ(cyl->get_radius(), 30);
    }
  }
  EXPECT_EQ(cylinders, 1);
}

TEST_F(Body, BombRackTakesTexturesAndTimesFromTheLayout) {
  auto& v = open<world_test::FixedRackView>(std::vector<double>{1, 400, 300, 0, 24, 1, 600, 300, 1, 24},
                                            std::vector<double>{0, 0, 105, 5000}, true);
  auto cue = v._pool->get_cueBall();
  auto one = v._pool->getBall(1);
  EXPECT_EQ(cue->textureId, 0);
  EXPECT_EQ(cue->confBombMs, 0);
  EXPECT_EQ(one->textureId, 105);
  EXPECT_EQ(one->confBombMs, 5000);
  EXPECT_EQ(models.models[1].face, 105);
}

}  // namespace

namespace {

TEST_F(Body, TheTablesClassesBuildFromTheirExportNames) {
  ex::world_::fillWorldExports();
  ex::world_::fillWorldExports();  // a second call changes nothing
  for (const char* name :
       {"ex.world_.WorldBody", "ex.w_part.BallShadow", "ex.w_part.BallHalo", "ex.w_part.BallFace72",
        "ex.w_part.ItemCylinder", "ex.w_part.TurnPointer", "ex.w_part.PoolController"}) {
    const aal::ExportSlot* slot = aal::ALB::getExportClassBy(name);
    ASSERT_TRUE(slot) << name;
    EXPECT_TRUE(slot->filled()) << name;
    EXPECT_STREQ(slot->cls.exportName, name);
  }
  EXPECT_TRUE(
      dynamic_cast<ex::world_::WorldBody*>(aal::ALB::BundleCreateNodeBy("ex.world_.WorldBody").get()));
}

}  // namespace
