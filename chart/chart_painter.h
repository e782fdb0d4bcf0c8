#pragma once
// Draws the chart with QPainter, in order: the background, the legend and
// the title, the plot area's frame with the axes, then the point series and
// the line series (series_painter.h). What does not change between redraws
// can be kept in a FramePicture.

#include <QImage>
#include <QPainter>
#include <string>
#include <tuple>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_model.h"
#include "chart/drawing.h"

namespace pairstat::chart {

// Text widths in font; each text is measured once and remembered.
TextMeasure MeasureWith(const QFont& font);

// Everything but the series.
void PaintChartFrame(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style);

// A dotted grid line of a size, one pixel wide or high, drawn once at the
// device's resolution and stamped where each line of an axis starts: a dash
// pattern starts where its line does, so every line of the axis has the
// same pixels, each of them opaque or left as it was. On a device of a
// fractional pixel ratio, where a stamp would fall between device pixels,
// each line is drawn.
class GridLine {
 public:
  GridLine(QSize size, const QPainter& painter);
  void Draw(QPainter& painter, QPoint start) const;
  // The line drawn with its pen, as a stamp holds it.
  void DrawLine(QPainter& painter, QPoint start) const;

 private:
  QSize size_;
  QImage stamp_;
};

// The frame, everything but the series, kept as a picture between redraws
// and drawn again when anything it shows changes: the layout's rectangles
// and ticks, the title, the chart's colour, the legend's entries, the style
// or the device pixel ratio.
class FramePicture {
 public:
  void Paint(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style);

  // What the frame shows.
  struct Shown {
    ChartStyle style;
    int devicePixelRatio = 0;
    PixelRect chart, legend, plot;
    TextBox title;
    // pixel, label and whether the tick has a grid line
    std::vector<std::tuple<int, std::string, bool>> xTicks, yTicks;
    std::string titleText;
    TColor titleColor = 0, color = 0;
    // text, colour and marker size (0 for a line) of each entry
    std::vector<std::tuple<std::string, TColor, int, int>> legendEntries;
    bool operator==(const Shown&) const = default;
  };

 private:
  Shown shown_;
  QImage picture_;
};

// The whole chart; the frame from frame when one is given.
void PaintChart(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style,
                FramePicture* frame = nullptr);
// The whole chart, laid out at width x height.
void PaintChart(QPainter& painter, const ChartModel& model, int width, int height, const ChartStyle& style);

}  // namespace pairstat::chart
