// The chart's model where the doubles run out: deep zooms, values near the
// largest doubles and denormals, and samples only a few doubles apart. Each
// must end, lay out ticks that are few, distinct and inside their axis, and
// put every point where the painter can draw it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "chart/chart_layout.h"
#include "chart/chart_model.h"
#include "chart/plot_command.h"

namespace pairstat::chart {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kSmallest = std::numeric_limits<double>::denorm_min();

const TextMeasure kText{[](const std::string& s) { return 7 * static_cast<int>(s.size()); }, 13};

void ExpectSoundTicks(const std::vector<PlacedTick>& ticks, const AxisScale& scale, const char* axis) {
  ASSERT_FALSE(ticks.empty()) << axis;
  std::set<std::string> labels;
  for (const AxisTick& tick : ticks) {
    labels.insert(tick.label);
    EXPECT_GE(tick.value, scale.range().minimum) << axis;
    EXPECT_LE(tick.value, scale.range().maximum) << axis;
  }
  EXPECT_EQ(labels.size(), ticks.size()) << axis << ": labels distinct";
  EXPECT_LE(static_cast<int>(ticks.size()), scale.PixelCount() / 8 + 1) << axis << ": no more than fit";
}

ChartLayout ExpectSoundLayout(const ChartModel& chart) {
  const ChartLayout layout = LayOutChart(chart, 417, 457, kText);
  ExpectSoundTicks(layout.xTicks, layout.x, "x");
  ExpectSoundTicks(layout.yTicks, layout.y, "y");
  return layout;
}

// Zooms into the dragged square of side pixels in the middle of the plot.
void ZoomIntoTheMiddle(ChartModel& chart, int side) {
  const ChartLayout layout = LayOutChart(chart, 417, 457, kText);
  const PixelPoint middle{(layout.plot.left + layout.plot.right) / 2, (layout.plot.top + layout.plot.bottom) / 2};
  chart.View.LeftPress({middle.x - side / 2, middle.y - side / 2}, layout.plot);
  chart.View.LeftRelease({middle.x + side / 2, middle.y + side / 2}, layout.x, layout.y);
}

TEST(ExtremeRanges, ZoomingInEndsWhereAPixelWouldHaveNoValueOfItsOwn) {
  ProgramState state;
  for (int i = 1; i <= SampleSize; ++i) {
    state.SampleX[i] = i;
    state.SampleY[i] = 3 * i;
  }
  ChartModel chart;
  RunPlotCommand(state, chart.Series1, chart.Series2);
  int changes = 0;
  for (int zoom = 0; zoom < 40; ++zoom) {
    const auto before = chart.View.fixedRanges();
    ZoomIntoTheMiddle(chart, 25);
    changes += chart.View.fixedRanges() != before;
    const ChartLayout layout = ExpectSoundLayout(chart);
    EXPECT_GE(DistinctValues(layout.x.range()), static_cast<std::uint64_t>(layout.x.PixelCount()));
    EXPECT_GE(DistinctValues(layout.y.range()), static_cast<std::uint64_t>(layout.y.PixelCount()));
  }
  EXPECT_GE(changes, 8) << "the zooms go deep";
  EXPECT_LT(changes, 40) << "and stop";
}

TEST(ExtremeRanges, ASampleOnlyTwoDoublesTallHasOneLabel) {
  ProgramState state;
  for (int i = 1; i <= SampleSize; ++i) {
    state.SampleX[i] = i;
    state.SampleY[i] = i % 2 == 0 ? 1e17 : 100000000000000016.0;
  }
  state.Estimates.RegA0 = 1e17;  // the line along the lower one
  ChartModel chart;
  RunPlotCommand(state, chart.Series1, chart.Series2);
  const ChartLayout layout = ExpectSoundLayout(chart);
  ASSERT_EQ(layout.yTicks.size(), 1u);
  EXPECT_EQ(layout.yTicks[0].label, "1E17");
}

TEST(ExtremeRanges, PointsAtTheEndsOfTheDoublesLandInThePlotArea) {
  const std::vector<std::vector<std::pair<double, double>>> samples = {
      {{-kLargest, -kLargest}, {kLargest, kLargest}, {0, 0}},
      {{kLargest, -kLargest}, {std::nextafter(kLargest, 0.0), kLargest}},
      {{kSmallest, 0}, {3 * kSmallest, -kSmallest}, {2 * kSmallest, kSmallest}},
      {{-1e-310, 1e308}, {1e-310, -1e308}},
  };
  for (const auto& sample : samples) {
    ChartModel chart;
    for (const auto& [x, y] : sample) chart.Series1.AddPoint(x, y, "", clRed);
    const ChartLayout layout = ExpectSoundLayout(chart);
    for (const auto& [x, y] : sample) {
      EXPECT_TRUE(layout.plot.Contains({layout.x.ToPixel(x), layout.y.ToPixel(y)})) << x << ", " << y;
    }
  }
}

TEST(ExtremeRanges, ANaNAmongTheXValuesStillGivesRangesInOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN compares false with everything, so the points' order breaks
  // around it and the first x need not be the smallest.
  for (const std::vector<double>& xs : std::vector<std::vector<double>>{{nan, 1, 0}, {1, nan, 0}, {0, nan, 1, -1}}) {
    ChartModel chart;
    for (const double x : xs) chart.Series1.AddPoint(x, x, "", clRed);
    const AxisRange x = chart.DataRanges().x;
    EXPECT_FALSE(x.maximum < x.minimum) << x.minimum << ".." << x.maximum;
    const ChartLayout layout = LayOutChart(chart, 417, 457, kText);
    for (const AxisTick& tick : layout.xTicks) {
      EXPECT_GE(tick.value, layout.x.range().minimum);
      EXPECT_LE(tick.value, layout.x.range().maximum);
    }
  }
}

TEST(ExtremeRanges, ScrollingPastTheLargestDoublesLeavesTheView) {
  ChartModel chart;
  chart.Series1.AddPoint(kLargest / 2, 0, "", clRed);
  chart.Series1.AddPoint(kLargest, 1, "", clRed);
  ChartLayout layout = LayOutChart(chart, 417, 457, kText);
  const PixelPoint middle{(layout.plot.left + layout.plot.right) / 2, (layout.plot.top + layout.plot.bottom) / 2};
  chart.View.RightPress(middle, layout.plot);
  EXPECT_TRUE(chart.View.RightMove({middle.x + 10, middle.y}, layout.plot, layout.x, layout.y)) << "towards smaller x";
  layout = LayOutChart(chart, 417, 457, kText);
  const ViewRanges before = *chart.View.fixedRanges();
  EXPECT_FALSE(chart.View.RightMove({middle.x - 100, middle.y}, layout.plot, layout.x, layout.y))
      << "the right end would pass the largest double";
  EXPECT_EQ(*chart.View.fixedRanges(), before);
  ExpectSoundLayout(chart);
}

}  // namespace
}  // namespace pairstat::chart
