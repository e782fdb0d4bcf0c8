#include "chart/axis.h"

#include <gtest/gtest.h>

namespace pairstat::chart {
namespace {

TEST(Axis, InflationPutsTheEndsMarginPixelsInside) {
  EXPECT_EQ(InflatedRange({0, 10}, 110, 5), (AxisRange{-0.5, 10.5}));
  EXPECT_EQ(InflatedRange({3, 3}, 110, 5), (AxisRange{3, 3})) << "a degenerate range stays";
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
      {1.5e20, "1.5E20", "1,5E20"},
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
    const AxisScale scale(c.range, 0, c.pixels);
    const std::vector<AxisTick> ticks = AxisTicks(scale, format, WidthOf, 8);
    ASSERT_FALSE(ticks.empty()) << c.range.minimum;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_GE(ticks[i].value, c.range.minimum);
      EXPECT_LE(ticks[i].value, c.range.maximum);
      EXPECT_EQ(ticks[i].label, FormatAxisValue(ticks[i].value, format));
      if (i > 0) {
        const int room = ticks[i].pixel - ticks[i - 1].pixel;
        EXPECT_GE(room, (WidthOf(ticks[i].label) + WidthOf(ticks[i - 1].label)) / 2 + 8) << ticks[i].label;
      }
    }
  }
}

TEST(Axis, TicksOfADegenerateRangeAreItsValueInTheMiddle) {
  const std::vector<AxisTick> ticks = AxisTicks(AxisScale({0, 0}, 400, 20), {}, WidthOf, 2);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].label, "0");
  EXPECT_EQ(ticks[0].pixel, 210);
}

}  // namespace
}  // namespace pairstat::chart
