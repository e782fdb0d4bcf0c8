/*
 * Two groups of tests share one pattern: build a fresh state and chart, act, then read the result.
 * The command tests fill a ProgramState, run RunPlotCommand on the chart's two series and check
 * the stored points, the state's loop index and the exception thrown. The command fills Series1
 * with the samples before it fills Series2 with the line, so a failure part way shows how far it
 * got. The layout tests hand a ChartModel to LayOutChart with a fixed text measure, which makes
 * expected pixels independent of real fonts.
 */
#include "chart/plot_command.h"

#include <gtest/gtest.h>

#include <limits>

#include "chart/chart_layout.h"
#include "chart/chart_model.h"
#include "tests/support/exact_extended.h"

namespace pairstat::chart {
namespace {

// Fills the samples from index 1 to SampleSize, and sets the slope and intercept directly instead
// of fitting them, so the expected line carries no estimation error. With slope 2 and intercept 1,
// sample 1 is (1, 3) and the line at x = -100 is -199.
void LoadLine(ProgramState& state, Extended slope, Extended intercept) {
  for (int i = 1; i <= SampleSize; ++i) {
    state.SampleX[i] = i;
    state.SampleY[i] = slope * i + intercept;
  }
  state.Estimates.RegA1 = slope;
  state.Estimates.RegA0 = intercept;
}

// A default state holds zeros, so the command needs no loaded data: it still adds 50 sample points
// at (0, 0) and a line point for each whole x from -100 to 100.
TEST(PlotCommand, BeforeAnyLoadAddsZerosAndTheLineYEqualsZero) {
  ProgramState state;
  ChartModel chart;
  RunPlotCommand(state, chart.Series1, chart.Series2);
  // The index ends one past the last x drawn, 100, and so shows that the second loop ran to
  // completion.
  EXPECT_EQ(state.LoopIndex, 101);
  // The size checks are ASSERTs because the reads below index into the stores; a short store must
  // end the test before they run.
  ASSERT_EQ(chart.Series1.points().size(), 50u);
  ASSERT_EQ(chart.Series2.points().size(), 201u);
  EXPECT_EQ(chart.Series1.points().ColourAt(0), clRed);
  for (std::size_t i = 0; i < 201; ++i) {
    EXPECT_EQ(chart.Series2.points().PointAt(i).x, static_cast<double>(i) - 100);
    EXPECT_EQ(chart.Series2.points().PointAt(i).y, 0);
  }
  EXPECT_EQ(chart.Series2.points().UniformColour(), clBlue);
  EXPECT_EQ(chart.DataRanges(), (ViewRanges{{-100, 100}, {0, 0}}));
}

#if !PAIRSTAT_SOFT_EXTENDED
// The line's points are computed in the extended format even on a thread
// whose x87 unit rounds to doubles (as Windows starts its threads): at
// x = 1, a1 + a0 is 1 + 2^-53 there, a tie that rounds to 1 as a double,
// where 53-bit steps give 1 + 2^-52.
TEST(PlotCommand, ComputesTheLineInTheExtendedFormatOnAThreadThatRoundsToDoubles) {
  ProgramState state;
  ChartModel chart;
  state.Estimates.RegA1 = testing::Nearest("0x1.0000000000000802p0");  // 1 + 2^-53 + 2^-63
  state.Estimates.RegA0 = -testing::Nearest("0x1p-63");
  // The control word belongs to the thread and outlives this test, so it is saved here and put
  // back before the results are checked.
  const unsigned short before = x87::ControlWord();
  x87::SetControlWord(0x027F);
  RunPlotCommand(state, chart.Series1, chart.Series2);
  x87::SetControlWord(before);
  // Points are stored from x = -100 upwards, so index 101 holds x = 1.
  EXPECT_EQ(chart.Series2.points().PointAt(101).x, 1);
  EXPECT_EQ(chart.Series2.points().PointAt(101).y, 1.0);
}
#endif

// Points are kept in order of x, and a new point goes after those already at the same x. Pressing
// twice therefore gives pairs: index 0 holds -199 from the first line and index 1 holds 100 from
// the second, both at x = -100.
TEST(PlotCommand, TwoSamplesInterleaveByX) {
  ProgramState state;
  ChartModel chart;
  LoadLine(state, 2, 1);
  RunPlotCommand(state, chart.Series1, chart.Series2);
  LoadLine(state, -1, 0);
  RunPlotCommand(state, chart.Series1, chart.Series2);
  const PointStore& line = chart.Series2.points();
  ASSERT_EQ(line.size(), 402u);
  for (int x = -100; x <= 100; ++x) {
    // Two points for each x, counted from -100: x = 0 starts at index 200, x = 100 at index 400.
    const std::size_t first = 2 * static_cast<std::size_t>(x + 100);
    EXPECT_EQ(line.PointAt(first).y, 2.0 * x + 1) << "the earlier line first at x = " << x;
    EXPECT_EQ(line.PointAt(first + 1).y, -1.0 * x) << x;
  }
  const PointStore& sample = chart.Series1.points();
  ASSERT_EQ(sample.size(), 100u);
  EXPECT_EQ(sample.PointAt(0).y, 3) << "x = 1 of the first sample";
  EXPECT_EQ(sample.PointAt(1).y, -1) << "x = 1 of the second, after it";
}

// Repeated presses accumulate and nothing is replaced or merged, even though the points are
// identical. One press adds 50 + 201 points, so a hundred give 5000 and 20100, and the callback
// runs once for each of the 25100.
TEST(PlotCommand, AHundredPressesKeepEveryPoint) {
  ProgramState state;
  ChartModel chart;
  int redraws = 0;
  chart.SetInvalidate([&] { ++redraws; });
  LoadLine(state, 3, -2);
  for (int press = 0; press < 100; ++press) RunPlotCommand(state, chart.Series1, chart.Series2);
  EXPECT_EQ(chart.Series1.points().size(), 5000u);
  EXPECT_EQ(chart.Series2.points().size(), 20100u);
  EXPECT_EQ(redraws, 25100) << "each addition only marks the chart";
}

TEST(PlotCommand, OverflowEndsBeforeThePointAndLeavesTheEarlierOnes) {
  // The first, a middle and the last sample: the failure must leave k - 1 points whether that is
  // 0, 6 or 49.
  for (int k : {1, 7, 50}) {
    ProgramState state;
    ChartModel chart;
    LoadLine(state, 1, 0);
    // 1e400 fits the extended format but not a double, so the value is sound in the state and
    // overflows only when it becomes a chart coordinate.
    state.SampleX[k] = testing::Nearest("1e400");
    try {
      RunPlotCommand(state, chart.Series1, chart.Series2);
      FAIL();
    } catch (const EOverflow& failure) {
      EXPECT_STREQ(failure.what(), "Floating point overflow");
    }
    // The index stays on the sample that failed, and Series2 remains empty because the exception
    // leaves the command before the line is begun.
    EXPECT_EQ(state.LoopIndex, k);
    EXPECT_EQ(chart.Series1.points().size(), static_cast<std::size_t>(k - 1));
    EXPECT_EQ(chart.Series2.points().size(), 0u);
  }
}

TEST(PlotCommand, OverflowingLinePointEndsTheSecondLoop) {
  ProgramState state;
  ChartModel chart;
  // y = 1e306·x + 1e308 leaves the double range between x = 79 and 80.
  state.Estimates.RegA1 = 1e306;
  state.Estimates.RegA0 = 1e308;
  // The largest double is about 1.798e308. At x = 79 the line is 1.79e308 and still fits; at x =
  // 80 it is 1.80e308 and overflows.
  EXPECT_THROW(RunPlotCommand(state, chart.Series1, chart.Series2), EOverflow);
  EXPECT_EQ(state.LoopIndex, 80);
  // The samples were all added before the line began, and the points from x = -100 to 79 make 180.
  EXPECT_EQ(chart.Series1.points().size(), 50u);
  EXPECT_EQ(chart.Series2.points().size(), 180u);
}

// Underflow, unlike overflow, raises nothing. 1e-320 survives as a denormal double, while 1e-400
// lies below the smallest one, about 4.9e-324. The remaining samples and the line are zero, so the
// maximum is the denormal itself.
TEST(PlotCommand, TinyValuesBecomeDenormalsSilently) {
  ProgramState state;
  ChartModel chart;
  state.SampleY[1] = 1e-320;
  state.SampleY[2] = testing::Nearest("1e-400");
  RunPlotCommand(state, chart.Series1, chart.Series2);
  EXPECT_EQ(chart.DataRanges().y.maximum, 1e-320);
}

TEST(ChartLayout, LeftAxisCoversTheLineEndsAndTheSample) {
  ProgramState state;
  ChartModel chart;
  LoadLine(state, 2, 1);
  RunPlotCommand(state, chart.Series1, chart.Series2);
  const ChartLayout layout = LayOutChart(chart, 417, 457, {[](const std::string& s) { return 7 * static_cast<int>(s.size()); }, 13});
  // The line y = 2x + 1 runs from -199 to 201 and reaches beyond the samples, whose y values go
  // only from 3 to 101, so the axis must follow both series.
  EXPECT_LE(layout.y.range().minimum, -199);
  EXPECT_GE(layout.y.range().maximum, 201);
  // The extreme values stand 5 pixels inside the plot area's edges. Pixel rows count downwards, so
  // the largest y is the one near the top.
  EXPECT_EQ(layout.x.ToPixel(-100), layout.plot.left + 5);
  EXPECT_EQ(layout.x.ToPixel(100), layout.plot.right - 5);
  EXPECT_EQ(layout.y.ToPixel(201), layout.plot.top + 5);
  EXPECT_EQ(layout.y.ToPixel(-199), layout.plot.bottom - 5);
}

// With no points there is no span to divide, yet each axis still yields one tick, in the middle of
// the plot area. Both series appear in the legend although they are empty.
TEST(ChartLayout, EmptyChartHasZeroToZeroAxesWithOneLabel) {
  ChartModel chart;
  const ChartLayout layout = LayOutChart(chart, 417, 457, {[](const std::string& s) { return 7 * static_cast<int>(s.size()); }, 13});
  ASSERT_EQ(layout.xTicks.size(), 1u);
  ASSERT_EQ(layout.yTicks.size(), 1u);
  EXPECT_EQ(layout.xTicks[0].label, "0");
  EXPECT_EQ(layout.xTicks[0].pixel, (layout.plot.left + layout.plot.right) / 2);
  EXPECT_EQ(layout.yTicks[0].pixel, (layout.plot.top + layout.plot.bottom) / 2);
  ASSERT_EQ(layout.legendEntries.size(), 2u);
  EXPECT_EQ(layout.legendEntries[0].series->LegendText(), "Series1");
  EXPECT_EQ(layout.legendEntries[1].series->LegendText(), "Series2");
  EXPECT_EQ(layout.legend.top, 45) << "10 per cent of 457";
  EXPECT_LT(layout.plot.right, layout.legend.left);
}

// Edges are inclusive, so a rectangle that touches the outer one's border, or equals it, counts as
// inside.
bool Inside(const PixelRect& outer, const PixelRect& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

TEST(ChartLayout, EveryPartLiesInsideTheChartAndClearOfTheOthers) {
  ProgramState state;
  ChartModel chart;
  LoadLine(state, -3, 1000);
  RunPlotCommand(state, chart.Series1, chart.Series2);
  const TextMeasure text{[](const std::string& s) { return 7 * static_cast<int>(s.size()); }, 13};
  // The first element names the pair type, which lets the other sizes be written as plain braces.
  // They cover the usual window, a wide one and a tall one.
  for (const auto& [width, height] : {std::pair{417, 457}, {800, 300}, {300, 600}}) {
    const ChartLayout layout = LayOutChart(chart, width, height, text);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Right and bottom name the last pixel covered, hence width - 1 and height - 1.
    EXPECT_EQ(layout.chart, (PixelRect{0, 0, width - 1, height - 1})) << size;
    EXPECT_EQ(layout.legend.top, height / 10) << size << ": 10 per cent of the height";
    EXPECT_TRUE(Inside(layout.chart, layout.title.Area())) << size;
    EXPECT_EQ(layout.title.width, text.width("TChart")) << size;
    EXPECT_TRUE(Inside(layout.chart, layout.plot)) << size;
    EXPECT_TRUE(Inside(layout.chart, layout.legendShadow)) << size;
    EXPECT_GT(layout.legendShadow.right, layout.legend.right) << size;
    EXPECT_GT(layout.legendShadow.bottom, layout.legend.bottom) << size;
    EXPECT_LT(layout.title.Area().bottom, layout.plot.top) << size;
    EXPECT_LT(layout.plot.right, layout.legend.left) << size;

    ASSERT_EQ(layout.legendEntries.size(), 2u);
    for (std::size_t i = 0; i < layout.legendEntries.size(); ++i) {
      const LegendEntry& entry = layout.legendEntries[i];
      EXPECT_TRUE(Inside(layout.legend, entry.symbol)) << size << " entry " << i;
      EXPECT_GT(entry.text.corner.x, entry.symbol.right) << size << " entry " << i;
      EXPECT_EQ(entry.text.width, text.width(entry.series->LegendText())) << size << " entry " << i;
      EXPECT_TRUE(Inside(layout.legend, entry.text.Area())) << size << " entry " << i;
      if (i > 0) {
        EXPECT_LT(layout.legendEntries[i - 1].symbol.bottom, entry.symbol.top) << size << " in order";
      }
    }

    // Each label's box stands beyond its mark, on the chart and clear of
    // the plot area.
    for (const PlacedTick& tick : layout.yTicks) {
      EXPECT_GE(tick.pixel, layout.plot.top) << size;
      EXPECT_LE(tick.pixel, layout.plot.bottom) << size;
      EXPECT_EQ(tick.markFrom, (PixelPoint{layout.plot.left, tick.pixel})) << size;
      EXPECT_LT(tick.markTo.x, layout.plot.left) << size;
      const PixelRect box = tick.labelBox.Area();
      EXPECT_EQ(tick.labelBox.width, text.width(tick.label)) << size << " " << tick.label;
      EXPECT_LT(box.right + 1, tick.markTo.x) << size << " " << tick.label << ": a gap before the mark";
      // The added 1 settles even sizes, whose middle falls between two pixels: a box from 235 to
      // 248 gives 484 / 2 = 242, where leaving it out would give 241. Odd sizes are unaffected.
      EXPECT_EQ((box.top + box.bottom + 1) / 2, tick.pixel) << size << " " << tick.label << ": centred";
      EXPECT_GE(box.left, layout.chart.left) << size << " " << tick.label;
    }
    for (const PlacedTick& tick : layout.xTicks) {
      EXPECT_GE(tick.pixel, layout.plot.left) << size;
      EXPECT_LE(tick.pixel, layout.plot.right) << size;
      EXPECT_EQ(tick.markFrom, (PixelPoint{tick.pixel, layout.plot.bottom})) << size;
      EXPECT_GT(tick.markTo.y, layout.plot.bottom) << size;
      const PixelRect box = tick.labelBox.Area();
      EXPECT_GT(box.top - 1, tick.markTo.y) << size << " " << tick.label << ": a gap below the mark";
      EXPECT_EQ((box.left + box.right + 1) / 2, tick.pixel) << size << " " << tick.label << ": centred";
      EXPECT_LE(box.bottom, layout.chart.bottom) << size << " " << tick.label;
    }
  }
}

std::string Box(const PixelRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The layout in words, a line per part: its boxes as "left,top right,bottom".
std::string Geometry(const ChartLayout& layout) {
  // Text is compared in place of separate fields so that a mismatch prints the whole layout at
  // once.
  std::string text = "plot " + Box(layout.plot) + "\ntitle " + Box(layout.title.Area()) + "\nlegend " +
                     Box(layout.legend) + " shadow " + Box(layout.legendShadow) + "\n";
  for (const LegendEntry& entry : layout.legendEntries)
    text += entry.series->LegendText() + " symbol " + Box(entry.symbol) + " text " + Box(entry.text.Area()) + "\n";
  // The ticks are reached through pointers, so neither vector is copied. Box serves for marks as
  // well, written from start to end; a left axis mark runs leftwards, as in "18,228 14,228".
  for (const auto& [axis, ticks] : {std::pair{"x", &layout.xTicks}, {"y", &layout.yTicks}})
    for (const PlacedTick& tick : *ticks)
      text += std::string(axis) + " " + tick.label + " mark " + Box({tick.markFrom.x, tick.markFrom.y, tick.markTo.x, tick.markTo.y}) +
              " label " + Box(tick.labelBox.Area()) + "\n";
  return text;
}

// Where every part goes, to the pixel, at the window's size with text 7
// pixels a character and 13 high: the title 4 pixels down, the legend's top
// at 10 per cent of the height with its shadow 3 pixels out, each symbol 9
// pixels high (a circle of size 4 and its outline) in the middle of its
// text's row, tick marks 4 pixels long and 3 blank pixels between a mark
// and its label, the x labels ending 4 pixels above the chart's bottom.
TEST(ChartLayout, PlacesEveryPartToThePixel) {
  const TextMeasure text{[](const std::string& s) { return 7 * static_cast<int>(s.size()); }, 13};
  // These parts are the same for both charts below because the only y label is "0" in each. The
  // plot's left edge is margin 4 + label 7 + gap 3 + mark 4 = 18; a wider label would move it.
  const std::string frame =
      "plot 18,24 320,432\n"
      "title 187,4 228,16\n"
      "legend 332,45 409,84 shadow 335,48 412,87\n"
      "Series1 symbol 337,53 352,61 text 356,51 404,63\n"
      "Series2 symbol 337,68 352,76 text 356,66 404,78\n";
  ChartModel chart;
  // Both axes from 0 to 0: one label each, in the middle.
  EXPECT_EQ(Geometry(LayOutChart(chart, 417, 457, text)), frame +
                                                            "x 0 mark 169,432 169,436 label 166,440 172,452\n"
                                                            "y 0 mark 18,228 14,228 label 4,222 10,234\n");
  ProgramState state;
  // The default state keeps y at zero and stretches x to -100 to 100, so only the x labels change.
  // The end marks stand at 18 + 5 = 23 and 320 - 5 = 315.
  RunPlotCommand(state, chart.Series1, chart.Series2);
  EXPECT_EQ(Geometry(LayOutChart(chart, 417, 457, text)), frame +
                                                            "x -100 mark 23,432 23,436 label 9,440 36,452\n"
                                                            "x -50 mark 96,432 96,436 label 86,440 106,452\n"
                                                            "x 0 mark 169,432 169,436 label 166,440 172,452\n"
                                                            "x 50 mark 242,432 242,436 label 235,440 248,452\n"
                                                            "x 100 mark 315,432 315,436 label 305,440 325,452\n"
                                                            "y 0 mark 18,228 14,228 label 4,222 10,234\n");
  // The x labels, 28 pixels wide at most, keep 8 pixels between them: steps
  // of 20 stand 33 or 34 pixels apart at a width of 460, too close, and 37
  // or 38 at 497, where they are taken.
  EXPECT_EQ(LayOutChart(chart, 460, 457, text).xTicks.size(), 5u);
  EXPECT_EQ(LayOutChart(chart, 497, 457, text).xTicks.size(), 11u);
  // A left axis without finite ends has no labels, and keeps no room for
  // them: the margin, the gap and the marks.
  ChartModel unlabelled;
  // The point goes straight into the series, without the command's conversion to double, so an
  // infinite y can reach the layout.
  unlabelled.Series1.AddPoint(0, std::numeric_limits<double>::infinity(), "", clRed);
  const ChartLayout bare = LayOutChart(unlabelled, 417, 457, text);
  EXPECT_TRUE(bare.yTicks.empty());
  EXPECT_EQ(bare.plot.left, 4 + 3 + 4);
}

// The left axis's labels, a line high, keep 2 pixels between them: 0 to
// 10 in steps of 1 where those stand 15 pixels apart (a plot area 150
// high), in steps of 2 a pixel lower.
TEST(ChartLayout, LeftLabelsKeepTwoPixelsBetweenThem) {
  ChartModel chart;
  chart.Series2.AddPoint(0, 0, "", clBlue);
  chart.Series2.AddPoint(1, 10, "", clBlue);
  const TextMeasure text{[](const std::string& s) { return 7 * static_cast<int>(s.size()); }, 13};
  for (const auto& [height, ticks] : {std::pair{199, 11u}, {198, 6u}}) {
    const ChartLayout layout = LayOutChart(chart, 417, height, text);
    // The count includes both end rows: 199 - 48 = 151 rows for a plot area 150 high. Labels 13
    // high with 2 pixels between them need 15, so one row fewer forces the larger step and 6
    // labels in place of 11.
    EXPECT_EQ(layout.y.PixelCount(), height - 48) << height;
    EXPECT_EQ(layout.yTicks.size(), ticks) << height;
  }
}

TEST(ChartLayout, WithoutALegendThePlotAreaTakesItsPlace) {
  ChartModel chart;
  const TextMeasure text{[](const std::string& s) { return 7 * static_cast<int>(s.size()); }, 13};
  // Measured before the chart is changed, as the reference for the plot area's width once the
  // legend is gone.
  const int withLegend = LayOutChart(chart, 417, 457, text).plot.right;
  chart.Series2.Active = false;
  const ChartLayout oneSeries = LayOutChart(chart, 417, 457, text);
  ASSERT_EQ(oneSeries.legendEntries.size(), 1u) << "an inactive series is not listed";
  // Entries point at the chart's own series, so a layout must not be used after its chart is
  // destroyed.
  EXPECT_EQ(oneSeries.legendEntries[0].series, &chart.Series1);
  // Series1 is still active here, so the empty list below comes from the hidden legend alone. The
  // plot area then widens but stops short of the chart's last column, 416.
  chart.LegendVisible = false;
  const ChartLayout none = LayOutChart(chart, 417, 457, text);
  EXPECT_TRUE(none.legendEntries.empty());
  EXPECT_GT(none.plot.right, withLegend);
  EXPECT_LT(none.plot.right, 416);
}

}  // namespace
}  // namespace pairstat::chart
