// The engine on its headless backend for every case of a test program: list this file in the
// program's SOURCES (gtest_main supplies main()).
#include <gtest/gtest.h>

#include "engine/Application.h"

namespace {

class HeadlessEngine : public ::testing::Environment {
 public:
  void SetUp() override {
    engine::AppConfig cfg;
    cfg.headless = true;
    engine::Application::create(cfg);
  }
  void TearDown() override { engine::Application::destroy(); }
};

::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new HeadlessEngine);

}  // namespace
