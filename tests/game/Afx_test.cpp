/*
 * Pins down the number, text, JSON and plane-geometry helpers of game::Afx, mostly by tables of
 * input and expected result. The cases concentrate on the edges: rounding direction, values out of
 * range, input that cannot be read, and the side on which a computed point falls. The geometry
 * helpers are called with Pt, a local struct that has just x and y.
 */
#include "game/Afx.h"

#include <gtest/gtest.h>

#include <cmath>

#include "alib/Console.h"

namespace {

using game::Afx;
using nlohmann::json;

struct Pt {
  double x = 0, y = 0;
};

void expectNear(const Pt& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST(Afx, IntRoundsDownAndReadsTexts) {
  struct Case {
    json v;
    int base;
    int result;
  };
  // Rounding goes towards minus infinity, so -2.5 gives -3 where a C++ cast would give -2. Numbers
  // beyond the range stop at its ends, and unreadable text or null gives 0. The base matters for
  // texts: "ff" in base 16 is 15 * 16 + 15 = 255.
  const std::vector<Case> cases = {
      {-2.5, 10, -3},
      {2.9, 10, 2},
      {"-2.5", 10, -3},
      {"ff", 16, 255},
      {"101", 2, 5},
      {"12", 10, 12},
      {1e12, 10, Afx::INT_MAX_VALUE},
      {-1e12, 10, Afx::INT_MIN_VALUE},
      {"x", 10, 0},
      {json(), 10, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Afx::INT(c.v, c.base), c.result) << c.v.dump();
  EXPECT_EQ(Afx::INT(std::nan("")), 0);
  EXPECT_EQ(Afx::INT("7"), 7);
}

TEST(Afx, FloatAndStr) {
  EXPECT_EQ(Afx::FLOAT("1.5"), 1.5);
  EXPECT_EQ(Afx::FLOAT(json(3)), 3.0);
  // Unlike INT, FLOAT answers nullopt for input it cannot read, so a caller can tell that from a
  // real 0. Booleans are refused too.
  EXPECT_EQ(Afx::FLOAT("abc"), std::nullopt);
  EXPECT_EQ(Afx::FLOAT(json(true)), std::nullopt);
  struct Case {
    json v;
    const char* text;
  };
  const std::vector<Case> cases = {{json(12), "12"}, {json(0.5), "0.5"}, {json(2.0), "2"}, {json("t"), "t"}};
  for (const Case& c : cases) EXPECT_EQ(Afx::STR(c.v), c.text);
  EXPECT_EQ(Afx::STR(1e21), "1e+21");
  EXPECT_EQ(Afx::joinNumbers({}), "");
  EXPECT_EQ(Afx::joinNumbers({54, 0.5, -2}), "54,0.5,-2") << "no separator at either end";
}

TEST(Afx, ToFixedRoundsHalvesUp) {
  struct Case {
    double x;
    int places;
    double result;
  };
  // Halves go towards plus infinity, so 2.5 gives 3 but -2.5 gives -2. 2.125 is exact in binary
  // and thus a true half at two places: 212.5 becomes 213 hundredths.
  const std::vector<Case> cases = {
      {2.125, 2, 2.13}, {-2.5, 0, -2}, {2.5, 0, 3}, {1.0049, 2, 1}, {3.14159, 3, 3.142}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Afx::toFixed(c.x, c.places), c.result) << c.x;
  EXPECT_DOUBLE_EQ(Afx::toFixed(2.125), 2.13);
}

TEST(Afx, ParseJsonConvertsByDefault) {
  json g = Afx::parseJSON(R"({"a":[5,6],"b":true,"c":[]})");
  ASSERT_TRUE(g.is_object());
  EXPECT_EQ(g["a"][0], 5);
  EXPECT_EQ(g["a"][1], 6);
  // Conversion drops the boolean member and turns the empty array into an empty object; passing
  // false below keeps both.
  EXPECT_FALSE(g.contains("b"));
  EXPECT_EQ(g["c"], json::object());
  json raw = Afx::parseJSON(R"({"b":true,"c":[]})", false);
  EXPECT_EQ(raw["b"], true);
  EXPECT_EQ(raw["c"], json::array());
  alib::ConsoleCapture console;
  EXPECT_TRUE(Afx::parseJSON("{oops").is_null());
  EXPECT_TRUE(console.has("Afx.parseJSON: the text is not valid JSON"));
}

TEST(Afx, FillIntoKeepsTargetMembers) {
  json target = {{"flags", 0}, {"langField", ""}};
  // Only c_round is copied, because the target lacks it. The 0 and the empty text already there
  // count as present and are not overwritten.
  Afx::fillInto(json{{"flags", 3}, {"langField", "en"}, {"c_round", 0}}, target);
  EXPECT_EQ(target, (json{{"flags", 0}, {"langField", ""}, {"c_round", 0}}));
}

TEST(Afx, Geometry) {
  // A = B gives A itself.
  Pt a{3, 4};
  expectNear(Afx::getFootPointBy(Pt{10, 10}, a, a), 3, 4, "foot with A = B");
  expectNear(Afx::getFootPointBy(Pt{5, 7}, Pt{0, 0}, Pt{10, 0}), 5, 0, "foot on the x axis");
  // Right isosceles triangle on A(0,0) B(2,0): C at (1, +-1); side true is (-u.y, u.x) * h.
  expectNear(Afx::getCBy(Pt{0, 0}, Pt{2, 0}, 45, 45, true), 1, 1, "getCBy side true");
  // AB runs along (1, 0), so the perpendicular is (0, 1). Half the base is 1 and tan 45 is 1, so h
  // = 1, and false takes it away from the midpoint (1, 0).
  expectNear(Afx::getCBy(Pt{0, 0}, Pt{2, 0}, 45, 45, false), 1, -1, "getCBy side false");
  // At 0.5 the weights are 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 2 = 1 and y = 0.5 * 2 = 1.
  expectNear(Afx::getBezierPoint<Pt>(0, 0, 1, 2, 2, 0, 0.5), 1, 1, "bezier midpoint");
  expectNear(Afx::getBezierPoint<Pt>(0, 0, 1, 2, 2, 0, 1), 2, 0, "bezier end");
  Pt p{3, 4};
  EXPECT_DOUBLE_EQ(Afx::lengthOfPoint(p), 5);
  EXPECT_DOUBLE_EQ(Afx::distanceOfPoints(Pt{1, 1}, Pt{4, 5}), 5);
  expectNear(Afx::subtractPoint(Pt{5, 5}, Pt{2, 1}), 3, 4, "subtract");
  // Cloned before p changes: normalizing scales (3, 4), of length 5, by 10 / 5 to (6, 8), and the
  // copy must keep the old values.
  Pt c = Afx::clonePoint(p);
  Afx::normalizePoint(p, 10);
  expectNear(p, 6, 8, "normalize in place");
  expectNear(c, 3, 4, "clone is separate");
}

}  // namespace
