#include "chart/axis.h"

#include <cstdint>  // before mpfr.h, for its uintmax_t functions
#include <mpfr.h>

#include <gtest/gtest.h>

#include "chart/power_of_ten.h"

#include <cmath>
#include <limits>

namespace pairstat::chart {
namespace {

TEST(Axis, InflationPutsTheEndsMarginPixelsInside) {
  EXPECT_EQ(InflatedRange({0, 10}, 110, 5), (AxisRange{-0.5, 10.5}));
  EXPECT_EQ(InflatedRange({3, 3}, 110, 5), (AxisRange{3, 3})) << "a degenerate range stays";
  // An axis of two margins or less has no room inside them: no widening.
  EXPECT_EQ(InflatedRange({0, 10}, 12, 5), (AxisRange{-25, 35}));
  EXPECT_EQ(InflatedRange({0, 10}, 10, 5), (AxisRange{0, 10}));
  const AxisRange inflated = InflatedRange({-100, 100}, 300, 5);
  const AxisScale scale(inflated, 20, 320);
  EXPECT_EQ(scale.ToPixel(-100), 25);
  EXPECT_EQ(scale.ToPixel(100), 315);
}

TEST(Axis, ScalesMapBothWaysAndPutDegenerateValuesInTheMiddle) {
  const AxisScale up({0, 100}, 400, 0);  // a vertical axis: larger values higher
  EXPECT_EQ(up.ToPixel(0), 400);
  EXPECT_EQ(up.ToPixel(25), 300);
  EXPECT_EQ(up.ToPixel(100), 0);
  EXPECT_DOUBLE_EQ(up.ToValue(300), 25);
  const AxisScale flat({0, 0}, 10, 411);
  EXPECT_EQ(flat.ToPixel(0), 210);
  EXPECT_EQ(flat.ToPixel(-5e300), 210);
  EXPECT_EQ(up.ToPixel(1e300), -1000000) << "far values are held to a drawable pixel";
  EXPECT_EQ(up.ToPixel(101.1), -4) << "a pixel above the axis floors downward, as the others do (-3.9)";
  EXPECT_EQ(up.PixelCount(), 401) << "both end pixels count";
  EXPECT_EQ(flat.PixelCount(), 402);
}

TEST(Axis, FormatsLabelsWithThePattern) {
  const LabelFormat point{'.', ","}, comma{',', " "};
  const struct {
    double value;
    const char* point;
    const char* comma;
  } cases[] = {
      {0, "0", "0"},
      {-0.0, "0", "0"},
      {1234.5, "1,234.5", "1 234,5"},
      {-1400, "-1,400", "-1 400"},
      {2e6, "2,000,000", "2 000 000"},
      {0.1, "0.1", "0,1"},
      {0.12345, "0.123", "0,123"},
      {0.0005, "0.001", "0,001"},
      {-0.0004, "0", "0"},
      {999.9996, "1,000", "1 000"},
      {123456789012, "123,456,789,012", "123 456 789 012"},
      {1e15, "1E15", "1E15"},  // the first in scientific notation
      {1.5e20, "1.5E20", "1,5E20"},
      {-1.23456789012345e20, "-1.23456789012345E20", "-1,23456789012345E20"},  // all 15 digits
      {-1e300, "-1E300", "-1E300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatAxisValue(c.value, point), c.point) << c.value;
    EXPECT_EQ(FormatAxisValue(c.value, comma), c.comma) << c.value;
  }
}

int WidthOf(const std::string& label) { return 7 * static_cast<int>(label.size()); }

TEST(Axis, TicksNeverCrowdTheirLabels) {
  const LabelFormat format;
  const struct {
    AxisRange range;
    int pixels;
  } cases[] = {{{-100, 100}, 300}, {{-1499.7, 1603.2}, 400}, {{0.8, 17.4}, 300}, {{1e9, 1e9 + 7}, 250},
               {{-3e-3, 2e-3}, 400}, {{7.788, 7.788001}, 300}, {{-1e300, 1e300}, 300}};
  for (const auto& c : cases) {
    // A bottom axis from pixel 0, and a left axis growing upwards from
    // pixel 30 + pixels to 30.
    for (const auto& [first, last] : {std::pair{0, c.pixels}, std::pair{30 + c.pixels, 30}}) {
      const AxisScale scale(c.range, first, last);
      const std::vector<AxisTick> ticks = AxisTicks(scale, format, WidthOf, 8);
      ASSERT_FALSE(ticks.empty()) << c.range.minimum;
      for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i].value, c.range.minimum);
        EXPECT_LE(ticks[i].value, c.range.maximum);
        EXPECT_EQ(ticks[i].label, FormatAxisValue(ticks[i].value, format));
        if (i > 0) {
          const int room = std::abs(ticks[i].pixel - ticks[i - 1].pixel);
          EXPECT_GE(room, (WidthOf(ticks[i].label) + WidthOf(ticks[i - 1].label)) / 2 + 8) << ticks[i].label;
        }
      }
    }
  }
}

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kSmallest = std::numeric_limits<double>::denorm_min();

// Ranges at the ends of the doubles: (range, pixels) -> labels.
struct TickCase {
  AxisRange range;
  int pixels;
  std::vector<std::string> labels;
};

const TickCase kEdgeCases[] = {
    {{0, 10}, 400, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    // Two doubles 16 apart: their labels would be the same, so one tick.
    {{1e17, 100000000000000016.0}, 400, {"1E17"}},
    {{9007199254740992.0, 9007199254740996.0}, 400, {"9.007199254741E15"}},
    {{1, 1 + std::numeric_limits<double>::epsilon()}, 400, {"1"}},
    {{1e300, 1.0000000001e300}, 400, {"1E300", "1.00000000005E300", "1.0000000001E300"}},
    // Widths that overflow, and the largest doubles.
    {{-kLargest, kLargest}, 300, {"-1E308", "0", "1E308"}},
    {{-1e308, 1.7e308}, 400, {"-1E308", "-5E307", "0", "5E307", "1E308", "1.5E308"}},
    {{kLargest * 0.999, kLargest}, 300, {"1.796E308", "1.7965E308", "1.797E308", "1.7975E308"}},
    {{-kLargest, -kLargest * 0.999}, 300, {"-1.797E308", "-1.796E308"}},
    // Denormals: every label is 0, so one tick.
    {{0, 1e-320}, 400, {"0"}},
    {{-kSmallest, kSmallest}, 300, {"0"}},
    {{1e-310, 2e-310}, 400, {"0"}},
    {{kSmallest, 3 * kSmallest}, 10000, {"0"}},
    {{0, kSmallest}, 400, {"0"}},  // a half width that rounds to zero
    // An end past the doubles: no labels rather than wrong ones.
    {{0, std::numeric_limits<double>::infinity()}, 400, {}},
    {{-std::numeric_limits<double>::infinity(), 0}, 400, {}},
};

TEST(Axis, TicksAtTheEndsOfTheDoublesAreFewDistinctAndInside) {
  const LabelFormat format;
  for (const TickCase& c : kEdgeCases) {
    for (const auto& [first, last] : {std::pair{0, c.pixels}, std::pair{c.pixels, 0}}) {
      const AxisScale scale(c.range, first, last);
      const std::vector<AxisTick> ticks = AxisTicks(scale, format, WidthOf, 8);
      std::vector<std::string> labels;
      for (const AxisTick& tick : ticks) labels.push_back(tick.label);
      EXPECT_EQ(labels, c.labels) << c.range.minimum << ".." << c.range.maximum;
      for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i].value, c.range.minimum);
        EXPECT_LE(ticks[i].value, c.range.maximum);
        EXPECT_GE(std::min(ticks[i].pixel, c.pixels - ticks[i].pixel), 0) << "on the axis: " << ticks[i].pixel;
        if (i > 0) {
          EXPECT_GT(ticks[i].value, ticks[i - 1].value);
        }
      }
    }
  }
}

TEST(Axis, ScalesMapRangesOfAnyWidth) {
  const struct {
    AxisRange range;
    double value;
    int pixel;  // on an axis from 0 to 400
  } cases[] = {
      {{-kLargest, kLargest}, 0, 200},
      {{-kLargest, kLargest}, kLargest, 400},
      {{-kLargest, kLargest}, -kLargest / 2, 100},
      {{0, 4 * kSmallest}, kSmallest, 100},
      {{0, 4 * kSmallest}, 4 * kSmallest, 400},
      {{-1e-300, 1e-300}, 5e-301, 300},
      {{1e17, 100000000000000016.0}, 100000000000000016.0, 400},
  };
  for (const auto& c : cases) {
    const AxisScale scale(c.range, 0, 400);
    EXPECT_EQ(scale.ToPixel(c.value), c.pixel) << c.range.minimum << ".." << c.range.maximum << " " << c.value;
    EXPECT_EQ(scale.ToPixel(scale.ToValue(c.pixel)), c.pixel) << c.range.minimum << ".." << c.range.maximum;
  }
  EXPECT_EQ(AxisScale({0, 4 * kSmallest}, 0, 400).ToPixel(1), 1000000) << "far values still held";
}

TEST(Axis, InflationStopsAtTheLargestDoubles) {
  EXPECT_EQ(InflatedRange({-kLargest, kLargest}, 300, 5), (AxisRange{-kLargest, kLargest}));
  const AxisRange inflated = InflatedRange({-1e308, 1e308}, 300, 5);
  EXPECT_EQ(inflated, (AxisRange{-1e308 - 1e308 / 29, 1e308 + 1e308 / 29}));
}

// 10^e rounded once to a double, gradual underflow included, on MPFR.
double ModelPowerOfTen(int exponent) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(-1073);  // the smallest denormal is 2^-1074 = 0.5 * 2^-1073
  mpfr_set_emax(1024);
  mpfr_t power;
  mpfr_init2(power, 53);
  mpfr_set_ui(power, 10, MPFR_RNDN);
  const int inexact = mpfr_pow_si(power, power, exponent, MPFR_RNDN);
  mpfr_subnormalize(power, inexact, MPFR_RNDN);
  const double value = mpfr_get_d(power, MPFR_RNDN);
  mpfr_clear(power);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return value;
}

TEST(Axis, PowersOfTenAreCorrectlyRounded) {
  for (int exponent = -340; exponent <= 320; ++exponent)
    ASSERT_EQ(PowerOfTen(exponent), ModelPowerOfTen(exponent)) << "10^" << exponent;
}

TEST(Axis, CountsTheDistinctDoublesOfARange) {
  EXPECT_EQ(DistinctValues({1, 1}), 1u);
  EXPECT_EQ(DistinctValues({-0.0, 0.0}), 1u);
  EXPECT_EQ(DistinctValues({1, std::nextafter(1.0, 2.0)}), 2u);
  EXPECT_EQ(DistinctValues({-kSmallest, kSmallest}), 3u);
  EXPECT_EQ(DistinctValues({1e17, 100000000000000016.0}), 2u);
  EXPECT_EQ(DistinctValues({-kLargest, kLargest}), 2 * 0x7FEFFFFFFFFFFFFFull + 1);
  EXPECT_TRUE(CanShow({0, 1}, 400));
  EXPECT_FALSE(CanShow({1, 1 + 100 * std::numeric_limits<double>::epsilon()}, 400)) << "101 doubles";
  EXPECT_TRUE(CanShow({1, 1 + 399 * std::numeric_limits<double>::epsilon()}, 400));
  EXPECT_FALSE(CanShow({-kLargest, kLargest}, 400)) << "its width overflows";
  EXPECT_FALSE(CanShow({0, std::numeric_limits<double>::infinity()}, 400));
  EXPECT_FALSE(CanShow({0, std::nan("")}, 400));
}

TEST(Axis, NeighbouringLabelsKeepTheirExtentAndTheGapApart) {
  // Labels 10 pixels long, a gap of 2, 0 to 10: steps of 1 fit from 12
  // pixels apart. An axis whose ends fall on one pixel has no label; one
  // pixel longer, it has one.
  const auto ten = [](const std::string&) { return 10; };
  const struct {
    int pixels;
    std::size_t ticks;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {110, 6}, {119, 6}, {120, 11}, {130, 11}};
  // The same wherever the axis starts.
  for (const auto& c : cases)
    for (const int from : {0, 100})
      EXPECT_EQ(AxisTicks(AxisScale({0, 10}, from, from + c.pixels), {}, ten, 2).size(), c.ticks)
          << c.pixels << " pixels from " << from;
}

TEST(Axis, NoMoreThanTwoHundredTicksHoweverSmallTheLabels) {
  const auto dot = [](const std::string&) { return 1; };
  const struct {
    AxisRange range;
    std::size_t ticks;
  } cases[] = {{{0, 199}, 200}, {{0, 200}, 101}, {{-0.5, 199.5}, 200}, {{0, 1990}, 200}, {{0, 2000}, 101}};
  for (const auto& c : cases)
    EXPECT_EQ(AxisTicks(AxisScale(c.range, 0, 100000), {}, dot, 1).size(), c.ticks) << c.range.maximum;
}

TEST(Axis, TicksOfADegenerateRangeAreItsValueInTheMiddle) {
  for (const auto& [value, label] : {std::pair{0.0, "0"}, {7.5, "7.5"}, {-1e300, "-1E300"}}) {
    const std::vector<AxisTick> ticks = AxisTicks(AxisScale({value, value}, 400, 20), {}, WidthOf, 2);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].label, label);
    EXPECT_EQ(ticks[0].pixel, 210);
  }
}

}  // namespace
}  // namespace pairstat::chart
