#pragma once
// The small pieces that both painters (the frame's and the series') draw
// with: the chart's style and colours, the rectangle the series are clipped
// to, the circle of a point series, and the images that stamps are drawn
// into.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <optional>

#include "chart/chart_layout.h"
#include "chart/tcolor.h"

namespace pairstat::chart {

// What the chart takes from its surroundings: the font and the system
// colours of the palette it stands in.
struct ChartStyle {
  QFont font;
  QColor face;  // the system face colour, clBtnFace
  QColor text;  // the axis labels and tick marks
  bool operator==(const ChartStyle&) const = default;
};

// The chart's own font, DejaVu Sans at 11 pixels; Tahoma where there is
// no DejaVu Sans (Windows), rather than a font of Qt's choice.
QFont ChartFont();
// The look of a chart drawn away from any window (pictures, tests,
// benchmarks): the chart's font, black text on Qt's default face colour.
ChartStyle PictureStyle();

QColor ToQColor(TColor colour, const ChartStyle& style);
QRect ToQRect(const PixelRect& rect);

// The area the series are drawn in: inside the plot area's frame.
QRect SeriesClip(const ChartLayout& layout);

// One circle of a point series, as both the fast path and a plain
// point-by-point drawing make it.
void DrawCircle(QPainter& painter, int x, int y, int horizSize, int vertSize);

// How far a pen of one pixel reaches past what it draws, in logical
// pixels: scaled up by the device pixel ratio, it spreads half a pixel out.
inline constexpr int kPenReach = 1;

// The painter's device pixel ratio when it is whole: then a stamp drawn
// once at the device's resolution lands on whole device pixels wherever it
// is put. Nothing for a fractional ratio.
std::optional<int> WholeDeviceRatio(const QPainter& painter);

// A fully transparent image of size logical pixels at an integer device
// pixel ratio, for a stamp or a layer of stamps.
QImage TransparentImage(QSize size, int devicePixelRatio);

}  // namespace pairstat::chart
