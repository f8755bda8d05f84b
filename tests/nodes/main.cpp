#include <gtest/gtest.h>

#include "NodesFixture.h"

// gtest_main supplies main(); this registers the headless engine for every test program here.
static ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new nodes_test::NodesEnv);
