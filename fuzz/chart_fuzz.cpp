// The chart from points of every class of double (zeros, denormals, the
// largest doubles, infinities, NaNs, neighbours) through random sequences
// of zooms, scrolls, restores and plot presses, each laid out and painted
// into a small image. Every step must end (libFuzzer's -timeout bounds an
// input) and stay within memory (-rss_limit_mb, -malloc_limit_mb); every
// layout's ticks must be sound: at least one on an axis with finite ends,
// inside the range, in ascending order, with distinct labels, no more than
// fit; every view that a zoom or scroll fixed must have ranges in order;
// each series' points must hold their invariants after every addition.

#include <fuzzer/FuzzedDataProvider.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

#include "analysis/failures.h"
#include "chart/chart_layout.h"
#include "chart/chart_model.h"
#include "chart/chart_painter.h"
#include "chart/plot_command.h"

namespace {

using namespace pairstat::chart;

constexpr int kMostPoints = 300;
constexpr int kMostActions = 40;

// Stops the run with the property that failed.
#define CHECK(condition)                                          \
  do {                                                            \
    if (!(condition)) {                                           \
      std::fprintf(stderr, "chart_fuzz: %s fails\n", #condition); \
      std::abort();                                               \
    }                                                             \
  } while (false)

double SpecialValue(FuzzedDataProvider& input) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  constexpr double kSmallest = std::numeric_limits<double>::denorm_min();
  constexpr double kNormal = std::numeric_limits<double>::min();
  static const double values[] = {0,       -0.0,      kSmallest, -kSmallest, kNormal, -kNormal,
                                  kLargest, -kLargest, 1e17,      100000000000000016.0, 9007199254740992.0,
                                  1e308,   -1e308,    1e-310,    std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  return values[input.ConsumeIntegralInRange<std::size_t>(0, std::size(values) - 1)];
}

// A double of any class: raw bits, a special value, a small integer, or a
// neighbour of the value before.
double AnyDouble(FuzzedDataProvider& input, double previous) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>());
    case 1: return SpecialValue(input);
    case 2: return input.ConsumeIntegralInRange(-1000, 1000);
    default: {
      double value = previous;
      for (int steps = input.ConsumeIntegralInRange(1, 4); steps > 0; --steps)
        value = std::nextafter(value, input.ConsumeBool() ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
      return value;
    }
  }
}

void CheckTicks(const std::vector<PlacedTick>& ticks, const AxisScale& scale) {
  const AxisRange& range = scale.range();
  if (!std::isfinite(range.minimum) || !std::isfinite(range.maximum)) return;
  // An axis of one pixel has room for no tick, unless all its values are one.
  CHECK(!ticks.empty() || (scale.PixelCount() < 2 && !range.IsDegenerate()));
  CHECK(static_cast<int>(ticks.size()) <= scale.PixelCount() / 3 + 1);
  std::set<std::string> labels;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    CHECK(ticks[i].value >= range.minimum && ticks[i].value <= range.maximum);
    if (i > 0) CHECK(ticks[i].value > ticks[i - 1].value);
    labels.insert(ticks[i].label);
  }
  CHECK(labels.size() == ticks.size());
}

void CheckPoints(const TChartSeries& series) {
  const std::string broken = series.points().Verify();
  if (broken.empty()) return;
  std::fprintf(stderr, "chart_fuzz: the points of %s: %s\n", series.Name.c_str(), broken.c_str());
  std::abort();
}

void CheckView(const ChartModel& chart) {
  const auto& fixed = chart.View.fixedRanges();
  if (!fixed) return;
  // A zoom or scroll makes no NaN end and no range out of order; an axis it
  // left unchanged may keep what the automatic view had.
  for (const AxisRange& range : {fixed->x, fixed->y}) CHECK(range.minimum <= range.maximum);
}

// Lays the chart out and paints it as a picture would; returns the layout.
ChartLayout LayOutAndPaint(const ChartModel& chart, QImage& image) {
  const ChartLayout layout = LayOutChart(chart, image.width(), image.height(), MeasureWith(ChartFont()));
  CheckTicks(layout.xTicks, layout.x);
  CheckTicks(layout.yTicks, layout.y);
  QPainter painter(&image);
  PaintChart(painter, chart, layout, PictureStyle());
  return layout;
}

// A pixel on the chart or just beside it.
PixelPoint AnyPixel(FuzzedDataProvider& input, const ChartLayout& layout) {
  return {input.ConsumeIntegralInRange(-5, layout.chart.right + 5),
          input.ConsumeIntegralInRange(-5, layout.chart.bottom + 5)};
}

void PressPlot(FuzzedDataProvider& input, ChartModel& chart) {
  pairstat::ProgramState state;
  double previous = 0;
  for (int i = 1; i <= pairstat::SampleSize; ++i) {
    state.SampleX[i] = previous = AnyDouble(input, previous);
    state.SampleY[i] = previous = AnyDouble(input, previous);
  }
  state.Estimates.RegA0 = AnyDouble(input, previous);
  state.Estimates.RegA1 = AnyDouble(input, previous);
  try {
    RunPlotCommand(state, chart.Series1, chart.Series2);
  } catch (const pairstat::Failure&) {
    // Values beyond the doubles fail the press, as in the window.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Text needs a GUI application; the offscreen platform no display.
  static int argc = 3;
  static char name[] = "chart_fuzz", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  static QGuiApplication application(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ChartModel chart;
  // Every addition to a series calls its Invalidate.
  chart.Series1.Invalidate = [&chart] { CheckPoints(chart.Series1); };
  chart.Series2.Invalidate = [&chart] { CheckPoints(chart.Series2); };
  QImage image(input.ConsumeIntegralInRange(1, 240), input.ConsumeIntegralInRange(1, 240), QImage::Format_RGB32);
  double previous = 0;
  for (int points = input.ConsumeIntegralInRange(0, kMostPoints); points > 0; --points) {
    const double x = previous = AnyDouble(input, previous);
    const double y = previous = AnyDouble(input, previous);
    TChartSeries& series = input.ConsumeBool() ? static_cast<TChartSeries&>(chart.Series1) : chart.Series2;
    series.AddPoint(x, y, "", input.ConsumeBool() ? clRed : clBlue);
  }
  ChartLayout layout = LayOutAndPaint(chart, image);
  for (int actions = 0; actions < kMostActions && input.remaining_bytes() > 0; ++actions) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: {  // a left drag: a zoom, or a restore in another direction
        const PixelPoint from = AnyPixel(input, layout), to = AnyPixel(input, layout);
        chart.View.LeftPress(from, layout.plot);
        chart.View.LeftMove(to);
        chart.View.LeftRelease(to, layout.x, layout.y);
        break;
      }
      case 1: {  // a right drag: a scroll, step by step
        chart.View.RightPress(AnyPixel(input, layout), layout.plot);
        for (int moves = input.ConsumeIntegralInRange(1, 8); moves > 0; --moves) {
          chart.View.RightMove(AnyPixel(input, layout), layout.plot, layout.x, layout.y);
          layout = LayOutChart(chart, image.width(), image.height(), MeasureWith(ChartFont()));
        }
        chart.View.RightRelease();
        break;
      }
      case 2: {  // a restore: a drag up and to the left
        const PixelPoint from{layout.plot.right, layout.plot.bottom};
        chart.View.LeftPress(from, layout.plot);
        chart.View.LeftRelease({layout.plot.left, layout.plot.top}, layout.x, layout.y);
        break;
      }
      default:
        PressPlot(input, chart);
    }
    CheckView(chart);
    layout = LayOutAndPaint(chart, image);
  }
  return 0;
}
