#include <gtest/gtest.h>

#include "WorldFixture.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new world_test::WorldEnv);
  return RUN_ALL_TESTS();
}
