#pragma once
// Draws the chart with QPainter, in order: the background, the legend and
// the title, the plot area's frame with the axes, then the point series and
// the line series. The series take as few painter calls as the picture
// needs: of circles at the same pixel only the last is drawn, each stamped
// from one pre-drawn image, and a line's run of points in one pixel column
// becomes the one vertical stroke it draws.

#include <QColor>
#include <QFont>
#include <QPainter>

#include "chart/chart_layout.h"
#include "chart/chart_model.h"

namespace pairstat::chart {

// What the chart takes from its surroundings: the font and the system
// colours of the palette it stands in.
struct ChartStyle {
  QFont font;
  QColor face;  // the system face colour, clBtnFace
  QColor text;  // the axis labels and tick marks
};

// The chart's own font, DejaVu Sans at 11 pixels.
QFont ChartFont();
// The look of a chart drawn away from any window (pictures, tests,
// benchmarks): the chart's font, black text on Qt's default face colour.
ChartStyle PictureStyle();

QColor ToQColor(TColor colour, const ChartStyle& style);
TextMeasure MeasureWith(const QFont& font);

// Everything but the series.
void PaintChartFrame(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style);
// The area the series are drawn in: inside the plot area's frame.
QRect SeriesClip(const ChartLayout& layout);
void PaintPointSeries(QPainter& painter, const TPointSeries& series, const ChartLayout& layout, const ChartStyle& style);
void PaintLineSeries(QPainter& painter, const TLineSeries& series, const ChartLayout& layout, const ChartStyle& style);

// The whole chart.
void PaintChart(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style);
// The whole chart, laid out at width x height.
void PaintChart(QPainter& painter, const ChartModel& model, int width, int height, const ChartStyle& style);

// One circle of a point series, as both the fast path and a plain
// point-by-point drawing make it.
void DrawCircle(QPainter& painter, int x, int y, int horizSize, int vertSize);

}  // namespace pairstat::chart
