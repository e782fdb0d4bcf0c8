// The fast painter against the plain point-by-point drawing, and what the
// chart shows on screen, read from pixels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <set>

#include "chart/plot_command.h"
#include "tests/chart/reference_painter.h"
#include "chart/tchart.h"
#include "tests/support/temporary_directory.h"

namespace pairstat::chart {
namespace {

using testing::DifferingPixels;
using testing::PaintFast;
using testing::PaintReference;

void LoadRandomSample(ProgramState& state, std::mt19937& random, double spread) {
  std::normal_distribution<double> noise(0, spread);
  const double slope = noise(random), intercept = noise(random) * 10;
  for (int i = 1; i <= SampleSize; ++i) {
    state.SampleX[i] = 20 * noise(random) / spread;
    state.SampleY[i] = slope * static_cast<double>(state.SampleX[i]) + intercept + noise(random);
  }
  state.Estimates.RegA1 = slope;
  state.Estimates.RegA0 = intercept;
}

// A random whole number from 0 to n - 1.
double Below(std::mt19937& random, unsigned n) { return static_cast<double>(random() % n); }

// Scenes that take every way of the fast painter.
void RandomPresses(ChartModel& model, double spread) {
  std::mt19937 random(11);
  ProgramState state;
  for (int press = 0; press < 40; ++press) {
    if (press % 3 == 0) LoadRandomSample(state, random, spread);
    RunPlotCommand(state, model.Series1, model.Series2);
  }
}

// Overlapping circles of every colour, the series' own included.
void MixedColourCircles(ChartModel& model) {
  std::mt19937 random(5);
  const TColor colours[] = {clRed, clBlue, clGreen, clDefault};
  for (int i = 0; i < 3000; ++i) model.Series1.AddPoint(Below(random, 40), Below(random, 25), "", colours[random() % 4]);
}

// A NaN among the x values breaks the points' order by x: no search by x
// holds, and circles of one pixel column come in more than one run of
// indexes.
void MixedColourCirclesWithNaNs(ChartModel& model) {
  std::mt19937 random(12);
  const TColor colours[] = {clRed, clBlue, clGreen};
  for (int i = 0; i < 3000; ++i) {
    const double x = i % 200 == 100 ? std::numeric_limits<double>::quiet_NaN() : Below(random, 40);
    model.Series1.AddPoint(x, Below(random, 25), "", colours[random() % 3]);
  }
}

// A line of one colour with NaN x among its points: out of order, the fast
// path joins its points one by one.
void OneColourLineWithNaNs(ChartModel& model) {
  std::mt19937 random(13);
  for (int i = 0; i < 2000; ++i) {
    const double x = i % 150 == 75 ? std::numeric_limits<double>::quiet_NaN() : Below(random, 100);
    model.Series2.AddPoint(x, Below(random, 1000), "", clBlue);
  }
}

// A line of two colours takes the way of every segment.
void MixedColourLine(ChartModel& model) {
  std::mt19937 random(6);
  for (int i = 0; i < 2000; ++i) model.Series2.AddPoint(Below(random, 100), Below(random, 1000), "", i % 2 ? clBlue : clRed);
}

void RepeatedPresses(ChartModel& model) {
  std::mt19937 random(8);
  ProgramState state;
  LoadRandomSample(state, random, 30);
  for (int press = 0; press < 5; ++press) RunPlotCommand(state, model.Series1, model.Series2);
}

// Thousands of points at each of a few x: whole blocks of the line fall
// into one pixel column.
void TallColumns(ChartModel& model) {
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 50);
  for (int i = 0; i < 30000; ++i) {
    const double x = static_cast<double>(random() % 9) * 10;
    model.Series1.AddPoint(x + noise(random) / 50, noise(random), "", clRed);
    model.Series2.AddPoint(x, noise(random) + x, "", clBlue);
  }
}

// One tall column of the line, in the middle of the view, with a NaN among
// its y in the middle of a block: a NaN lands at the end of the axis.
void TallColumnWithNaN(ChartModel& model) {
  model.Series2.AddPoint(-1, 100, "", clBlue);
  model.Series2.AddPoint(1, -100, "", clBlue);
  std::mt19937 random(9);
  for (int i = 0; i < 5000; ++i) {
    const double y = i == 2500 ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(random() % 50);
    model.Series2.AddPoint(0, y, "", clBlue);
  }
}

// A short column of the line whose first point has a NaN y: the column's
// stroke still reaches from the end of the axis to its lowest point.
void ShortColumnAfterANaN(ChartModel& model) {
  model.Series2.AddPoint(-1, 100, "", clBlue);
  model.Series2.AddPoint(1, -100, "", clBlue);
  for (const double y : {std::numeric_limits<double>::quiet_NaN(), 5.0, 40.0}) model.Series2.AddPoint(0, y, "", clBlue);
}

enum class View { Automatic, Zoomed, Scrolled };

// A zoom into a rectangle of the plot area, and a right drag from there.
void SetView(ChartModel& model, View view) {
  if (view == View::Automatic) return;
  const ChartLayout layout = LayOutChart(model, 417, 457, MeasureWith(PictureStyle().font));
  const int cx = (layout.plot.left + layout.plot.right) / 2, cy = (layout.plot.top + layout.plot.bottom) / 2;
  model.View.LeftPress({cx - 40, cy - 40}, layout.plot);
  model.View.LeftRelease({cx + 30, cy + 35}, layout.x, layout.y);
  ASSERT_TRUE(model.View.fixedRanges());
  if (view == View::Zoomed) return;
  const ChartLayout zoomed = LayOutChart(model, 417, 457, MeasureWith(PictureStyle().font));
  model.View.RightPress({cx, cy}, zoomed.plot);
  ASSERT_TRUE(model.View.RightMove({cx + 37, cy - 23}, zoomed.plot, zoomed.x, zoomed.y));
}

TEST(Painter, NamedColoursAreTheirRedGreenAndBlue) {
  const ChartStyle style{ChartFont(), QColor(1, 2, 3), QColor(4, 5, 6)};
  const std::pair<TColor, QColor> colours[] = {
      {clRed, QColor(255, 0, 0)},   {clGreen, QColor(0, 128, 0)},     {clBlue, QColor(0, 0, 255)},
      {clBlack, QColor(0, 0, 0)},   {clWhite, QColor(255, 255, 255)}, {clGray, QColor(128, 128, 128)},
      {clBtnFace, style.face},      {0x563412, QColor(0x12, 0x34, 0x56)},
      // A system colour is its index with the top bit: 15, the button face.
      {0x8000000F, style.face},
  };
  for (const auto& [colour, expected] : colours) EXPECT_EQ(ToQColor(colour, style), expected) << colour;
}

TEST(Painter, FastPathDrawsWhatEveryPointDraws) {
  const std::pair<const char*, std::function<void(ChartModel&)>> scenes[] = {
      {"random presses, narrow", [](ChartModel& m) { RandomPresses(m, 1); }},
      {"random presses", [](ChartModel& m) { RandomPresses(m, 30); }},
      {"random presses, wide", [](ChartModel& m) { RandomPresses(m, 1000); }},
      {"mixed colour circles", MixedColourCircles},
      {"mixed colour circles with NaN x", MixedColourCirclesWithNaNs},
      {"mixed colour line", MixedColourLine},
      {"one colour line with NaN x", OneColourLineWithNaNs},
      {"repeated presses", RepeatedPresses},
      {"tall columns", TallColumns},
      {"a tall column with a NaN", TallColumnWithNaN},
      {"a short column after a NaN", ShortColumnAfterANaN},
  };
  for (const auto& [name, make] : scenes) {
    for (const View view : {View::Automatic, View::Zoomed, View::Scrolled}) {
      ChartModel model;
      make(model);
      SetView(model, view);
      for (const int ratio : {1, 2}) {
        const QImage fast = PaintFast(model, 417, 457, ratio);
        EXPECT_EQ(DifferingPixels(fast, PaintReference(model, 417, 457, ratio)), 0)
            << name << ", view " << static_cast<int>(view) << ", device pixel ratio " << ratio;
      }
    }
  }
}

// At a ratio between whole device pixels no stamp is used: each circle and
// grid line is drawn where it stands.
TEST(Painter, AtAFractionalRatioTheFastPathDrawsWhatEveryPointDraws) {
  ChartModel model;
  MixedColourCircles(model);
  RandomPresses(model, 30);
  FramePicture frame;
  EXPECT_EQ(DifferingPixels(PaintFast(model, 417, 457, 1.5, &frame), PaintReference(model, 417, 457, 1.5)), 0);
}

TEST(Painter, CirclesAtRatioTwoAreDrawnAtFullResolution) {
  ChartModel model;
  model.Series1.AddPoint(0, 0, "", clRed);
  const QImage sharp = PaintFast(model, 417, 457, 2);
  EXPECT_EQ(DifferingPixels(sharp, PaintReference(model, 417, 457, 2)), 0);
  // Not the circle of one device pixel per logical pixel, doubled.
  const QImage blocky = PaintFast(model, 417, 457, 1).scaled(834, 914, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const ChartLayout layout = LayOutChart(model, 417, 457, MeasureWith(PictureStyle().font));
  const QRect circle(2 * layout.x.ToPixel(0) - 12, 2 * layout.y.ToPixel(0) - 12, 25, 25);
  EXPECT_GT(DifferingPixels(sharp.copy(circle), blocky.copy(circle)), 0);
}

TEST(Painter, GridLineStampsAreTheLinesTheirPenDraws) {
  for (const int ratio : {1, 2}) {
    for (const QSize size : {QSize(1, 1), QSize(1, 2), QSize(1, 37), QSize(1, 400), QSize(2, 1), QSize(53, 1), QSize(350, 1)}) {
      QImage stamped(420 * ratio, 420 * ratio, QImage::Format_RGB32);
      stamped.setDevicePixelRatio(ratio);
      stamped.fill(Qt::white);
      QImage drawn = stamped;
      QPainter onStamped(&stamped), onDrawn(&drawn);
      const GridLine line(size, onStamped);
      for (int k = 0; k < 6; ++k) {
        const QPoint start(1 + 11 * k, 2 + 7 * k);
        line.Draw(onStamped, start);
        line.DrawLine(onDrawn, start);
      }
      onStamped.end();
      onDrawn.end();
      EXPECT_EQ(DifferingPixels(stamped, drawn), 0) << size.width() << " x " << size.height() << " at ratio " << ratio;
    }
  }
}

// The kept frame is drawn again whenever what it shows changes.
TEST(Painter, KeptFrameFollowsEveryChange) {
  ChartModel model;
  FramePicture frame;
  const auto expectSame = [&](const char* what, int ratio = 1) {
    EXPECT_EQ(DifferingPixels(PaintFast(model, 417, 457, ratio, &frame), PaintReference(model, 417, 457, ratio)), 0)
        << what;
  };
  expectSame("empty");
  expectSame("empty again");
  RandomPresses(model, 30);
  expectSame("new ranges");
  expectSame("new ranges again");
  expectSame("device pixel ratio 2", 2);
  model.TitleText = "Another";
  expectSame("title");
  model.Series2.SeriesColor = clBlack;
  expectSame("legend colour");
  SetView(model, View::Zoomed);
  expectSame("zoomed");
  EXPECT_EQ(DifferingPixels(PaintFast(model, 300, 200, 1, &frame), PaintReference(model, 300, 200)), 0) << "size";
}

// The axis labels as painted, in the bands beyond the tick marks, are the
// labels alone drawn with their boxes' top left corners where the layout
// puts them: the painter measures and places nothing of its own. And every
// box holds some of its label's ink.
TEST(Painter, LabelsArePaintedInTheLayoutsBoxes) {
  QFont large = ChartFont();
  large.setPixelSize(17);
  const std::pair<const char*, std::function<void(ChartModel&)>> scenes[] = {
      {"empty", [](ChartModel&) {}},
      {"random presses", [](ChartModel& m) { RandomPresses(m, 30); }},
      {"wide labels", [](ChartModel& m) { RandomPresses(m, 1e5); }},
      {"zoomed", [](ChartModel& m) { RandomPresses(m, 1000), SetView(m, View::Zoomed); }},
  };
  for (const QFont& font : {ChartFont(), large}) {
    const ChartStyle style{font, QColor(239, 239, 239), QColor(255, 0, 255)};
    for (const auto& [name, make] : scenes) {
      ChartModel model;
      make(model);
      const ChartLayout layout = LayOutChart(model, 417, 457, MeasureWith(font));
      QImage picture(417, 457, QImage::Format_RGB32), labels(417, 457, QImage::Format_RGB32);
      QPainter painter(&picture);
      PaintChart(painter, model, layout, style);
      painter.end();
      labels.fill(style.face);
      QPainter alone(&labels);
      alone.setFont(font);
      alone.setPen(style.text);
      for (const auto* ticks : {&layout.xTicks, &layout.yTicks})
        for (const PlacedTick& tick : *ticks)
          alone.drawText(tick.labelBox.corner.x, tick.labelBox.corner.y + QFontMetrics(font).ascent(),
                         QString::fromStdString(tick.label));
      alone.end();
      const std::string where = std::string(name) + ", " + std::to_string(font.pixelSize()) + " px";
      const auto expectLabels = [&](const PixelRect& band, const std::vector<PlacedTick>& ticks) {
        const QRect area = ToQRect(band);
        EXPECT_EQ(DifferingPixels(picture.copy(area), labels.copy(area)), 0) << where;
        for (const PlacedTick& tick : ticks) {
          int ink = 0;
          const PixelRect box = tick.labelBox.Area();
          for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x) ink += QColor(picture.pixel(x, y)) != style.face;
          EXPECT_GT(ink, 0) << where << ": label " << tick.label;
        }
      };
      ASSERT_FALSE(layout.xTicks.empty());
      ASSERT_FALSE(layout.yTicks.empty());
      // Below the x marks; left of the y marks, from below the title down
      // to the x marks' end.
      expectLabels({1, layout.xTicks[0].markTo.y + 1, layout.chart.right - 1, layout.chart.bottom - 1}, layout.xTicks);
      expectLabels({1, layout.title.Area().bottom + 1, layout.yTicks[0].markTo.x - 1, layout.xTicks[0].markTo.y},
                   layout.yTicks);
    }
  }
}

// The frame alone, as the layout of size puts it, and the layout.
std::pair<QImage, ChartLayout> Frame(const ChartModel& model, QSize size) {
  const ChartStyle style = PictureStyle();
  const ChartLayout layout = LayOutChart(model, size.width(), size.height(), MeasureWith(style.font));
  QImage picture(size, QImage::Format_RGB32);
  QPainter painter(&picture);
  PaintChartFrame(painter, model, layout, style);
  return {picture, layout};
}

// The smallest rectangle around the pixels of area that pass.
PixelRect Extent(const QImage& picture, const PixelRect& area, const std::function<bool(QColor)>& passes) {
  PixelRect found{area.right + 1, area.bottom + 1, area.left - 1, area.top - 1};
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x)
      if (passes(QColor(picture.pixel(x, y))))
        found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x), std::max(found.bottom, y)};
  return found;
}

bool IsGridGray(QColor c) { return c == QColor(128, 128, 128); }

// The offsets of the dots of a dotted grid line of length pixels, from its
// first pixel on, drawn alone with the grid's pen.
std::vector<int> DotsOfALine(int length) {
  QImage line(length + 2, 3, QImage::Format_RGB32);
  line.fill(Qt::white);
  QPainter painter(&line);
  painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
  painter.drawLine(1, 1, length, 1);
  painter.end();
  std::vector<int> dots;
  for (int x = 0; x < line.width(); ++x)
    if (IsGridGray(QColor(line.pixel(x, 1)))) dots.push_back(x - 1);
  return dots;
}

// Each legend symbol fills its box: the circle from the box's top row to
// its bottom row, the line along its middle row from end to end.
// How many pixels of the rectangle's edge are not black.
int PixelsOnTheEdgeNotBlack(const QImage& picture, const QRect& rectangle) {
  int count = 0;
  const auto notBlack = [&](int x, int y) { return picture.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0; };
  for (int x = rectangle.left(); x <= rectangle.right(); ++x) count += notBlack(x, rectangle.top()) + notBlack(x, rectangle.bottom());
  for (int y = rectangle.top(); y <= rectangle.bottom(); ++y) count += notBlack(rectangle.left(), y) + notBlack(rectangle.right(), y);
  return count;
}

TEST(Painter, LegendsFrameIsItsBoxsEdge) {
  ChartModel model;
  const auto [picture, layout] = Frame(model, QSize(417, 457));
  const QRect box = ToQRect(layout.legend);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_EQ(PixelsOnTheEdgeNotBlack(picture, box), 0);
  EXPECT_EQ(picture.pixel(box.left() + 1, box.bottom() - 1), qRgb(255, 255, 255)) << "white inside";
}

TEST(Painter, LegendSymbolsFillTheirBoxes) {
  ChartModel model;
  const auto [picture, layout] = Frame(model, QSize(417, 457));
  ASSERT_EQ(layout.legendEntries.size(), 2u);
  for (const LegendEntry& entry : layout.legendEntries) {
    const PixelRect& symbol = entry.symbol;
    const PixelRect drawn = Extent(picture, {symbol.left - 2, symbol.top - 3, symbol.right + 2, symbol.bottom + 3},
                                   [](QColor c) { return c != Qt::white; });
    const int centre = (symbol.left + symbol.right) / 2, middle = (symbol.top + symbol.bottom) / 2;
    if (entry.series == &model.Series1)
      EXPECT_EQ(drawn, (PixelRect{centre - 4, symbol.top, centre + 4, symbol.bottom})) << "the circle";
    else
      EXPECT_EQ(drawn, (PixelRect{symbol.left, middle, symbol.right, middle})) << "the line";
  }
}

// Each grid line is a dotted line from the pixel inside the frame to the
// one before the frame's far side, at sizes that end its dots every way.
// The series stay inside the plot's frame: zoomed into a dense scene, whose
// circles and line cross every side of the plot, the frame stays black.
TEST(Painter, SeriesNeverDrawOverThePlotsFrame) {
  ChartModel model;
  RandomPresses(model, 30);
  SetView(model, View::Zoomed);
  const QImage picture = PaintFast(model, 417, 457, 1);
  EXPECT_EQ(PixelsOnTheEdgeNotBlack(picture, ToQRect(LayOutChart(model, 417, 457, MeasureWith(PictureStyle().font)).plot)), 0);
}

TEST(Painter, GridLinesRunFromFrameToFrame) {
  ChartModel model;
  RandomPresses(model, 30);
  int lines = 0;
  for (const QSize size : {QSize(417, 457), QSize(418, 458), QSize(419, 459)}) {
    // Named, not bound: a lambda below takes the picture, which clang 14
    // does not allow of a structured binding.
    const std::pair<QImage, ChartLayout> frame = Frame(model, size);
    const QImage& picture = frame.first;
    const ChartLayout& layout = frame.second;
    const PixelRect& plot = layout.plot;
    // The pixels of the lines, but for those on the frame, which it draws
    // over.
    std::set<int> columns, rows;
    for (const PlacedTick& tick : layout.xTicks)
      if (tick.value > layout.x.range().minimum && tick.value < layout.x.range().maximum && tick.pixel != plot.left &&
          tick.pixel != plot.right)
        columns.insert(tick.pixel);
    for (const PlacedTick& tick : layout.yTicks)
      if (tick.value > layout.y.range().minimum && tick.value < layout.y.range().maximum && tick.pixel != plot.top &&
          tick.pixel != plot.bottom)
        rows.insert(tick.pixel);
    // The offsets of the gray pixels along a line from first, in a band a
    // little longer than the frame, and of the dots the line should have;
    // both but where the other axis' lines cross it.
    const auto compare = [&](PixelPoint first, PixelPoint step, int length, const std::set<int>& crossing) {
      std::vector<int> found, expected;
      for (int k = -3; k <= length + 2; ++k) {
        const PixelPoint at{first.x + k * step.x, first.y + k * step.y};
        if (crossing.count(step.x != 0 ? at.x : at.y) == 0 && IsGridGray(QColor(picture.pixel(at.x, at.y))))
          found.push_back(k);
      }
      for (const int k : DotsOfALine(length))
        if (crossing.count(step.x != 0 ? first.x + k : first.y + k) == 0) expected.push_back(k);
      return found == expected;
    };
    for (const int column : columns)
      EXPECT_TRUE(compare({column, plot.top + 1}, {0, 1}, plot.Height() - 2, rows)) << size.height() << " high, at " << column;
    for (const int row : rows)
      EXPECT_TRUE(compare({plot.left + 1, row}, {1, 0}, plot.Width() - 2, columns)) << size.width() << " wide, at " << row;
    lines += static_cast<int>(columns.size() + rows.size());
  }
  EXPECT_GE(lines, 12);
}

// The widget as it stands in the window, read from grab().
class ChartWidget : public ::testing::Test {
 protected:
  ChartWidget() : chart(nullptr) {
    chart.resize(417, 457);
    chart.show();
  }
  QImage Picture() { return chart.grab().toImage(); }
  ChartLayout Layout() const { return chart.CurrentLayout(); }
  static bool IsColour(QRgb pixel, QColor colour) { return QColor(pixel) == colour; }

  TChart chart;
  ProgramState state;
};

TEST_F(ChartWidget, BeforeAnyLoadShowsOneRedCircleInTheMiddleOnABlueLine) {
  RunPlotCommand(state, chart.Series1, chart.Series2);
  const QImage picture = Picture();
  const ChartLayout layout = Layout();
  // The point stands in the middle, to the half pixel that rounds up where
  // the plot is an odd number of pixels wide (as the labels' font makes it).
  const int cx = layout.x.ToPixel(0), cy = (layout.plot.top + layout.plot.bottom) / 2;
  EXPECT_LE(std::abs(2 * cx - (layout.plot.left + layout.plot.right)), 1) << cx;
  EXPECT_TRUE(IsColour(picture.pixel(cx, cy - 2), Qt::red));
  EXPECT_TRUE(IsColour(picture.pixel(cx - 4, cy - 1), Qt::black)) << "the outline 4 pixels left";
  EXPECT_TRUE(IsColour(picture.pixel(cx + 4, cy + 1), Qt::black));
  EXPECT_TRUE(IsColour(picture.pixel(cx, cy - 4), Qt::black));
  EXPECT_TRUE(IsColour(picture.pixel(cx, cy + 4), Qt::black));
  EXPECT_FALSE(IsColour(picture.pixel(cx + 5, cy - 1), Qt::black));
  EXPECT_FALSE(IsColour(picture.pixel(cx, cy - 5), Qt::black));
  // The line runs through the circle's middle, over it, from end to end.
  EXPECT_TRUE(IsColour(picture.pixel(cx, cy), Qt::blue));
  EXPECT_TRUE(IsColour(picture.pixel(cx - 3, cy), Qt::blue));
  EXPECT_TRUE(IsColour(picture.pixel(layout.x.ToPixel(-100), cy), Qt::blue));
  EXPECT_TRUE(IsColour(picture.pixel(layout.x.ToPixel(100), cy), Qt::blue));
  EXPECT_FALSE(IsColour(picture.pixel(layout.x.ToPixel(-100) - 1, cy), Qt::blue));
}

TEST_F(ChartWidget, LegendShowsAGreenLineAndARedCircle) {
  const QImage picture = Picture();
  const ChartLayout layout = Layout();
  const PixelRect& circle = layout.legendEntries[0].symbol;
  const PixelRect& line = layout.legendEntries[1].symbol;
  EXPECT_TRUE(IsColour(picture.pixel((circle.left + circle.right) / 2, (circle.top + circle.bottom) / 2), Qt::red));
  EXPECT_TRUE(IsColour(picture.pixel(line.left + 3, (line.top + line.bottom) / 2), QColor(0, 128, 0)));
  EXPECT_TRUE(IsColour(picture.pixel(layout.legend.right + 2, layout.legend.bottom + 2), Qt::black)) << "the shadow";
  EXPECT_TRUE(IsColour(picture.pixel(layout.plot.left, layout.plot.top + 10), Qt::black)) << "the frame";
}

// The chart's edge is raised: white above and left, grey below and right.
TEST_F(ChartWidget, StandsRaisedOnItsForm) {
  const QImage picture = Picture();
  const PixelRect& edge = Layout().chart;
  const int middleX = (edge.left + edge.right) / 2, middleY = (edge.top + edge.bottom) / 2;
  const QColor grey(128, 128, 128);
  EXPECT_TRUE(IsColour(picture.pixel(middleX, edge.top), Qt::white));
  EXPECT_TRUE(IsColour(picture.pixel(edge.left, middleY), Qt::white));
  EXPECT_TRUE(IsColour(picture.pixel(middleX, edge.bottom), grey));
  EXPECT_TRUE(IsColour(picture.pixel(edge.right, middleY), grey));
  EXPECT_TRUE(IsColour(picture.pixel(edge.right, edge.bottom), grey));
  EXPECT_FALSE(IsColour(picture.pixel(middleX, edge.top + 1), Qt::white)) << "one pixel wide";
}

// The layout measures with the chart's font, a new one too.
TEST_F(ChartWidget, ANewFontGivesTheLayoutItsMeasures) {
  QFont larger = chart.font();
  larger.setPixelSize(2 * QFontMetrics(larger).height());
  chart.setFont(larger);
  const QFontMetrics metrics(larger);
  const ChartLayout layout = Layout();
  EXPECT_EQ(layout.title.width, metrics.horizontalAdvance(QStringLiteral("TChart")));
  EXPECT_EQ(layout.title.height, metrics.height());
}

TEST_F(ChartWidget, EachLegendTextStandsInItsOwnRowInsideTheLegend) {
  const QImage picture = Picture();
  const ChartLayout layout = Layout();
  // Dark pixels right of the symbols, between the legend's frame lines.
  const auto ink = [&](int top, int bottom) {
    int count = 0;
    for (int y = std::max(top, layout.legend.top + 1); y <= std::min(bottom, layout.legend.bottom - 1); ++y)
      for (int x = layout.legendEntries[0].text.corner.x; x < layout.legend.right; ++x)
        if (QColor(picture.pixel(x, y)).lightness() < 128) ++count;
    return count;
  };
  int covered = layout.legend.top;
  for (const LegendEntry& entry : layout.legendEntries) {
    const PixelRect text = entry.text.Area();
    EXPECT_GT(ink(text.top, text.bottom), 0) << entry.series->LegendText();
    EXPECT_EQ(ink(covered + 1, text.top - 1), 0) << "above " << entry.series->LegendText();
    covered = text.bottom;
  }
  EXPECT_EQ(ink(covered + 1, layout.legend.bottom), 0) << "below the last text";
}

TEST_F(ChartWidget, AnInactiveSeriesIsNotDrawn) {
  RunPlotCommand(state, chart.Series1, chart.Series2);
  chart.Series1.Active = false;
  chart.Series2.Active = false;
  const QImage picture = Picture();
  const ChartLayout layout = Layout();
  int drawn = 0;
  for (int y = layout.plot.top + 1; y < layout.plot.bottom; ++y)
    for (int x = layout.plot.left + 1; x < layout.plot.right; ++x)
      if (IsColour(picture.pixel(x, y), Qt::red) || IsColour(picture.pixel(x, y), Qt::blue)) ++drawn;
  EXPECT_EQ(drawn, 0);
}

TEST_F(ChartWidget, AxisLabelsStandOutsideThePlotArea) {
  // Before any plot the area holds nothing to draw: no label may reach in.
  const QImage picture = Picture();
  const ChartLayout layout = Layout();
  int dark = 0;
  for (int y = layout.plot.top + 1; y < layout.plot.bottom; ++y)
    for (int x = layout.plot.left + 1; x < layout.plot.right; ++x) dark += QColor(picture.pixel(x, y)).lightness() < 128;
  EXPECT_EQ(dark, 0);
}

TEST_F(ChartWidget, TitleIsBlueAndCentred) {
  const QImage picture = Picture();
  const ChartLayout layout = Layout();
  int left = picture.width(), right = -1;
  for (int y = layout.title.Area().top; y <= layout.title.Area().bottom; ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (const QColor c(picture.pixel(x, y)); c.blue() > 150 && c.red() < 120 && c.green() < 120)
        left = std::min(left, x), right = std::max(right, x);
  ASSERT_GE(right, 0) << "no blue title";
  EXPECT_NEAR((left + right) / 2.0, 417 / 2.0, 3);
}

// How many pixels of the plot area's inside have the grid's gray.
int GridPixels(const QImage& picture, const PixelRect& plot) {
  int count = 0;
  for (int y = plot.top + 1; y < plot.bottom; ++y)
    for (int x = plot.left + 1; x < plot.right; ++x) count += QColor(picture.pixel(x, y)) == QColor(128, 128, 128);
  return count;
}

TEST_F(ChartWidget, GridLinesOnlyAtLabelsStrictlyInsideTheRange) {
  // At start both axes run from 0 to 0: one label each, no grid line.
  EXPECT_EQ(Layout().xTicks.size(), 1u);
  EXPECT_EQ(Layout().yTicks.size(), 1u);
  EXPECT_EQ(GridPixels(Picture(), Layout().plot), 0);
  // A plot before any load: x runs from -100 to 100, y stays at 0.
  RunPlotCommand(state, chart.Series1, chart.Series2);
  const ChartLayout layout = Layout();
  const QImage picture = Picture();
  // Every gray pixel lies on a vertical line at a label inside -100..100;
  // the left axis, still 0 to 0, has none.
  int onColumns = 0, columns = 0;
  for (const AxisTick& tick : layout.xTicks) {
    if (tick.value <= layout.x.range().minimum || tick.value >= layout.x.range().maximum) continue;
    int inColumn = 0;
    for (int y = layout.plot.top + 1; y < layout.plot.bottom; ++y)
      inColumn += IsColour(picture.pixel(tick.pixel, y), QColor(128, 128, 128));
    EXPECT_GT(inColumn, 20) << "a dotted line at " << tick.label;
    onColumns += inColumn;
    ++columns;
  }
  EXPECT_GE(columns, 3);
  EXPECT_EQ(GridPixels(picture, layout.plot), onColumns);
  // The frame stays whole where the lines meet it.
  for (int x = layout.plot.left; x <= layout.plot.right; ++x) {
    EXPECT_TRUE(IsColour(picture.pixel(x, layout.plot.top), Qt::black)) << x;
    EXPECT_TRUE(IsColour(picture.pixel(x, layout.plot.bottom), Qt::black)) << x;
  }
}

TEST_F(ChartWidget, FaceLabelsAndTicksFollowThePaletteFixedColoursStay) {
  QPalette dark = chart.palette();
  dark.setColor(QPalette::Button, QColor(53, 53, 53));
  dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
  chart.setPalette(dark);
  const QImage picture = Picture();
  const ChartLayout layout = Layout();
  EXPECT_TRUE(IsColour(picture.pixel(2, layout.plot.top + 5), QColor(53, 53, 53))) << "the face";
  const PlacedTick& tick = layout.xTicks.front();
  EXPECT_TRUE(IsColour(picture.pixel(tick.pixel, layout.plot.bottom + 2), QColor(240, 240, 240))) << "a tick mark";
  // The label's glyphs are smoothed: light pixels on the dark face.
  bool labelInText = false;
  for (int y = tick.labelBox.Area().top; y <= tick.labelBox.Area().bottom; ++y)
    for (int x = tick.pixel - 5; x <= tick.pixel + 5; ++x) labelInText |= QColor(picture.pixel(x, y)).lightness() > 200;
  EXPECT_TRUE(labelInText) << "the label";
  EXPECT_TRUE(IsColour(picture.pixel(layout.plot.left, layout.plot.top + 10), Qt::black)) << "the frame stays black";
  EXPECT_TRUE(IsColour(picture.pixel(layout.legend.left + 2, layout.legend.top + 2), Qt::white)) << "the legend stays white";
}

TEST_F(ChartWidget, AStillRightClickOffersToCopyThePictureARightDragScrolls) {
  RunPlotCommand(state, chart.Series1, chart.Series2);
  const ChartLayout layout = Layout();
  const QPoint middle((layout.plot.left + layout.plot.right) / 2, (layout.plot.top + layout.plot.bottom) / 2);
  for (const QPoint at : {middle, QPoint(5, 5)}) {  // on the plot area and beside it
    QTest::mousePress(&chart, Qt::RightButton, {}, at);
    QTest::mouseRelease(&chart, Qt::RightButton, {}, at);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Копировать изображение"));
    QGuiApplication::clipboard()->clear();
    menu->actions()[0]->trigger();
    menu->close();
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), QSize(417, 457) * chart.devicePixelRatio());
    EXPECT_EQ(DifferingPixels(copied, Picture().convertToFormat(QImage::Format_RGB32)), 0) << "what the window shows";
    EXPECT_EQ(DifferingPixels(copied, PaintFast(chart.model, 417, 457)), 0) << "what the picture tool draws";
  }
  QTest::mousePress(&chart, Qt::RightButton, {}, middle);
  QTest::mouseMove(&chart, middle + QPoint(20, 0));
  QTest::mouseRelease(&chart, Qt::RightButton, {}, middle + QPoint(20, 0));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a drag opens no menu";
  EXPECT_TRUE(chart.model.View.fixedRanges()) << "it scrolled";
  QTest::mousePress(&chart, Qt::RightButton, {}, middle);
  QTest::mouseMove(&chart, middle + QPoint(20, 0));
  QTest::mouseRelease(&chart, Qt::RightButton, {}, middle);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "nor one that ends where it began";
}

TEST_F(ChartWidget, AddingPointsOnlySchedulesARepaint) {
  QApplication::processEvents();
  int paints = 0;
  struct Counter : QObject {
    int* count;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter;
  counter.count = &paints;
  chart.installEventFilter(&counter);
  for (int press = 0; press < 3; ++press) RunPlotCommand(state, chart.Series1, chart.Series2);
  EXPECT_EQ(paints, 0);
  QApplication::processEvents();
  EXPECT_EQ(paints, 1);
}

// While the left button drags, the dotted rectangle from where it was
// pressed to where the mouse is shows, and nothing else is drawn dark
// inside the plot area.
TEST_F(ChartWidget, AZoomDragShowsItsRectangle) {
  const ChartLayout layout = Layout();
  const QPoint middle((layout.plot.left + layout.plot.right) / 2, (layout.plot.top + layout.plot.bottom) / 2);
  const QPoint from = middle - QPoint(40, 30), to = middle + QPoint(30, 20);
  QTest::mousePress(&chart, Qt::LeftButton, {}, from);
  QTest::mouseMove(&chart, to);
  const QImage picture = Picture();
  QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
  int onTheOutline = 0;
  std::set<int> sides;
  for (int y = layout.plot.top + 1; y < layout.plot.bottom; ++y)
    for (int x = layout.plot.left + 1; x < layout.plot.right; ++x) {
      if (QColor(picture.pixel(x, y)).lightness() >= 128) continue;
      const bool inside = x >= from.x() && x <= to.x() && y >= from.y() && y <= to.y();
      const bool onEdge = x == from.x() || x == to.x() || y == from.y() || y == to.y();
      EXPECT_TRUE(inside && onEdge) << "a dark pixel at " << x << ", " << y;
      if (!(inside && onEdge)) return;
      ++onTheOutline;
      sides.insert(x == from.x() ? 0 : x == to.x() ? 1 : y == from.y() ? 2 : 3);
    }
  EXPECT_EQ(sides.size(), 4u) << "dots on every side";
  EXPECT_GT(onTheOutline, 40);
}

TEST_F(ChartWidget, MouseZoomsScrollsAndRestores) {
  for (int i = 1; i <= SampleSize; ++i) state.SampleX[i] = state.SampleY[i] = i;
  state.Estimates.RegA1 = 1;
  RunPlotCommand(state, chart.Series1, chart.Series2);
  const ChartLayout automatic = Layout();
  const QPoint start(automatic.x.ToPixel(-50), automatic.y.ToPixel(50));
  const QPoint end(automatic.x.ToPixel(50), automatic.y.ToPixel(-50));

  QTest::mousePress(&chart, Qt::LeftButton, {}, start);
  QTest::mouseMove(&chart, end);
  QTest::mouseRelease(&chart, Qt::LeftButton, {}, end);
  ASSERT_TRUE(chart.model.View.fixedRanges());
  EXPECT_NEAR(Layout().x.range().minimum, -50, 1);
  EXPECT_NEAR(Layout().x.range().maximum, 50, 1);
  EXPECT_NEAR(Layout().y.range().minimum, -50, 1.5);

  // Plots while zoomed keep the ranges.
  const AxisRange zoomedX = Layout().x.range();
  for (int i = 1; i <= SampleSize; ++i) state.SampleX[i] = 1000 + i;
  RunPlotCommand(state, chart.Series1, chart.Series2);
  EXPECT_EQ(Layout().x.range(), zoomedX);

  // A right drag moves the view with the mouse.
  const QPoint middle((automatic.plot.left + automatic.plot.right) / 2, (automatic.plot.top + automatic.plot.bottom) / 2);
  QTest::mousePress(&chart, Qt::RightButton, {}, middle);
  QTest::mouseMove(&chart, middle + QPoint(20, 0));
  QTest::mouseRelease(&chart, Qt::RightButton, {}, middle + QPoint(20, 0));
  EXPECT_LT(Layout().x.range().minimum, zoomedX.minimum);

  // Dragging up and left brings the automatic view back, with the new points.
  QTest::mousePress(&chart, Qt::LeftButton, {}, end);
  QTest::mouseMove(&chart, start);
  QTest::mouseRelease(&chart, Qt::LeftButton, {}, start);
  EXPECT_FALSE(chart.model.View.fixedRanges());
  EXPECT_GE(Layout().x.range().maximum, 1050);
}

TEST_F(ChartWidget, DragsDoNothingThatTheChartDoesNotAllow) {
  chart.model.AllowZoom = false;
  chart.model.AllowPanning = false;
  const ChartLayout layout = Layout();
  const QPoint middle((layout.plot.left + layout.plot.right) / 2, (layout.plot.top + layout.plot.bottom) / 2);
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    QTest::mousePress(&chart, button, {}, middle);
    QTest::mouseMove(&chart, middle + QPoint(40, 40));
    QTest::mouseRelease(&chart, button, {}, middle + QPoint(40, 40));
    EXPECT_FALSE(chart.model.View.fixedRanges()) << button;
  }
}

TEST_F(ChartWidget, ALeftClickDuringARightDragLeavesTheScrollGoing) {
  RunPlotCommand(state, chart.Series1, chart.Series2);
  const ChartLayout layout = Layout();
  const QPoint middle((layout.plot.left + layout.plot.right) / 2, (layout.plot.top + layout.plot.bottom) / 2);
  QTest::mousePress(&chart, Qt::RightButton, {}, middle);
  QTest::mouseMove(&chart, middle + QPoint(20, 0));
  ASSERT_TRUE(chart.model.View.fixedRanges());
  const double scrolled = chart.model.View.fixedRanges()->x.minimum;
  QTest::mouseClick(&chart, Qt::LeftButton, {}, middle + QPoint(20, 0));
  QTest::mouseMove(&chart, middle + QPoint(40, 0));
  EXPECT_LT(chart.model.View.fixedRanges()->x.minimum, scrolled);
  QTest::mouseRelease(&chart, Qt::RightButton, {}, middle + QPoint(40, 0));
}

}  // namespace
}  // namespace pairstat::chart
