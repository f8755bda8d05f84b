#include "alib/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberText, ShortestDecimalForm) {
  struct Case {
    double v;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, "0"},
      {-0.0, "0"},
      {2, "2"},
      {-3, "-3"},
      {0.1, "0.1"},
      {1.5, "1.5"},
      {123456789, "123456789"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {1.5e-7, "1.5e-7"},
      {0.000001, "0.000001"},
      {2.125, "2.125"},
      {1.0 / 3, "0.3333333333333333"},
      {NAN, "NaN"},
      {INFINITY, "Infinity"},
      {-INFINITY, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(alib::numberText(c.v), c.text) << c.text;
}

TEST(NumberText, Decimals) {
  struct Case {
    const char* text;
    std::optional<double> v;
  };
  const std::vector<Case> cases = {
      {"12", 12},  {"-2.5", -2.5}, {" 7 ", 7},  {"+4", 4},   {".5", 0.5}, {"1e3", 1000}, {"", {}},
      {"abc", {}}, {"12abc", {}},  {"inf", {}}, {"nan", {}}, {"-", {}},   {"0x10", {}},  {"1e999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(alib::parseDecimal(c.text), c.v) << "'" << c.text << "'";
}

TEST(NumberText, WholeNumbersInABase) {
  struct Case {
    const char* text;
    int base;
    std::optional<long long> v;
  };
  const std::vector<Case> cases = {
      {"101", 2, 5},
      {"0b11", 2, 3},
      {"ff", 16, 255},
      {"0XfF", 16, 255},
      {"-10", 16, -16},
      {"12", 2, {}},
      {"", 16, {}},
      {"0x", 16, {}},
      {"9223372036854775807", 10, 9223372036854775807ll},
      {"9223372036854775808", 10, {}},
      {"-9223372036854775808", 10, std::numeric_limits<long long>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(alib::parseWhole(c.text, c.base), c.v) << c.text;
}

}  // namespace
