#include "alib/Envir.h"

#include <gtest/gtest.h>

namespace {

TEST(Envir, BestScale) {
  struct Case {
    double sw, sh, gw, gh, scale;
  };
  const std::vector<Case> cases = {
      {1080, 540, 1080, 540, 1},      {1080, 540, 720, 540, 1},  // smaller ratio 1 has the text "1"
      {800, 480, 1080, 540, 0.74},                               // 0.74074074074074 cut to "0.740"
      {2160, 1080, 1080, 540, 2},                                // equal ratios
      {1000, 600, 1080, 540, 0.925},                             // 0.92592592592593 cut to "0.925"
      {2400, 1080, 1080, 540, 2},                                // 2 against 2.22: "2"
      {1920, 1080, 1080, 640, 1.687},                            // 1.6875 cut to "1.687"
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(alib::Envir::getBestScale(c.sw, c.sh, c.gw, c.gh), c.scale) << c.sw << "x" << c.sh;
}

}  // namespace
