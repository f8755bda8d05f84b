#include <gtest/gtest.h>

#include "engine/Application.h"

namespace {

class HeadlessEnv : public ::testing::Environment {
 public:
  void SetUp() override {
    engine::AppConfig cfg;
    cfg.headless = true;
    engine::Application::create(cfg);
  }
  void TearDown() override { engine::Application::destroy(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new HeadlessEnv);
  return RUN_ALL_TESTS();
}
