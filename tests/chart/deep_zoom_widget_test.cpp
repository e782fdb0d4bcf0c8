// The chart control driven by the mouse where the doubles run out: zoom
// drags into the middle and plots of samples only a few doubles apart must
// each be drawn at once, with sound labels.

#include <gtest/gtest.h>

#include <QTest>

#include <limits>
#include <random>
#include <set>

#include "chart/plot_command.h"
#include "chart/tchart.h"
#include "tests/chart/reference_painter.h"

namespace pairstat::chart {
namespace {

void ExpectDistinctLabels(const std::vector<PlacedTick>& ticks) {
  std::set<std::string> labels;
  for (const AxisTick& tick : ticks) labels.insert(tick.label);
  EXPECT_FALSE(ticks.empty());
  EXPECT_EQ(labels.size(), ticks.size());
}

class DeepZoom : public ::testing::Test {
 protected:
  DeepZoom() : chart(nullptr) {
    chart.resize(417, 457);
    chart.show();
  }
  // Plots the sample x = 1 .. 50 with y from the given function.
  template <typename Y>
  void Plot(Y y) {
    for (int i = 1; i <= SampleSize; ++i) {
      state.SampleX[i] = i;
      state.SampleY[i] = y(i);
    }
    RunPlotCommand(state, chart.Series1, chart.Series2);
  }

  TChart chart;
  ProgramState state;
};

TEST_F(DeepZoom, TwelveSmallDragsIntoTheMiddleAreEachDrawn) {
  state.Estimates.RegA1 = 2;
  state.Estimates.RegA0 = 1;
  Plot([](int i) { return 2 * i + 1; });
  for (int drag = 0; drag < 12; ++drag) {
    const ChartLayout layout = chart.CurrentLayout();
    const QPoint middle((layout.plot.left + layout.plot.right) / 2, (layout.plot.top + layout.plot.bottom) / 2);
    QTest::mousePress(&chart, Qt::LeftButton, {}, middle - QPoint(12, 12));
    QTest::mouseMove(&chart, middle + QPoint(13, 13));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, middle + QPoint(13, 13));
    EXPECT_FALSE(chart.grab().isNull()) << drag;
    ExpectDistinctLabels(chart.CurrentLayout().xTicks);
    ExpectDistinctLabels(chart.CurrentLayout().yTicks);
  }
  ASSERT_TRUE(chart.model.View.fixedRanges());
  const ChartLayout deepest = chart.CurrentLayout();
  EXPECT_GE(DistinctValues(deepest.x.range()), static_cast<std::uint64_t>(deepest.x.PixelCount()));
}

TEST_F(DeepZoom, APlotOfTwoNeighbouringDoublesIsDrawnWithOneLabel) {
  state.Estimates.RegA0 = 1e17;
  Plot([](int i) { return i % 2 == 0 ? 1e17 : 100000000000000016.0; });
  EXPECT_FALSE(chart.grab().isNull());
  ASSERT_EQ(chart.CurrentLayout().yTicks.size(), 1u);
  EXPECT_EQ(chart.CurrentLayout().yTicks[0].label, "1E17");
}

TEST(NaNPoints, AmongTheXValuesTheyAreDrawnAsEveryPointDraws) {
  // A NaN compares false with everything: the points' order by x breaks
  // around it, and the painter's searches by x with it. What is drawn
  // must still be what drawing every point draws.
  std::mt19937 random(9);
  std::uniform_int_distribution<int> value(-500, 500), kind(0, 9);
  for (int round = 0; round < 40; ++round) {
    ChartModel model;
    for (int i = 0; i < 160; ++i) {
      const double x = kind(random) == 0 ? std::numeric_limits<double>::quiet_NaN() : value(random);
      TChartSeries& series = kind(random) < 5 ? static_cast<TChartSeries&>(model.Series1) : model.Series2;
      series.AddPoint(x, value(random), "", kind(random) < 5 ? clRed : clBlue);
    }
    const QImage fast = testing::PaintFast(model, 229, 146);
    EXPECT_EQ(testing::DifferingPixels(fast, testing::PaintReference(model, 229, 146)), 0) << "round " << round;
    // Not an empty plot area: the circles of the other points show.
    int red = 0;
    for (int y = 0; y < fast.height(); ++y)
      for (int x = 0; x < fast.width(); ++x) red += QColor(fast.pixel(x, y)) == Qt::red;
    EXPECT_GT(red, 0) << "round " << round;
  }
}

}  // namespace
}  // namespace pairstat::chart
