#include "host/ResolutionClass.h"

#include <gtest/gtest.h>

namespace {

TEST(ResolutionClass, PicksTheClassThatNeedsTheLeastScaling) {
  const struct {
    int window_height;
    int cls;
  } cases[] = {
      {2160, 1080}, {1440, 1080}, {1080, 1080}, {900, 1080}, {882, 1080},  // 882 = sqrt(720 * 1080)
      {881, 720},   {800, 720},   {768, 720},   {720, 720},  {624, 720},   // 624 ~ sqrt(540 * 720)
      {623, 540},   {600, 540},   {540, 540},   {480, 540},  {200, 540},
      {0, 1080},    {-5, 1080},  // no window size known yet
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::choose_resolution_class(c.window_height), c.cls) << c.window_height;
}

}  // namespace
