#pragma once
// The fast drawing of the two series. It gives the picture that drawing
// every circle and every segment in index order gives, with as few painter
// calls as that picture needs, and looks only at the points in view (a range
// of indexes, since the points are sorted by x):
// - of circles at the same pixel only the last is drawn, each stamped from
//   one image drawn at the device's resolution;
// - a line's stretch of points in one pixel column becomes the one vertical
//   stroke it draws, from the stretch's smallest and largest y, and a block
//   of points all in one column is taken whole from its extent.

#include <QPainter>

#include "chart/chart_layout.h"
#include "chart/drawing.h"
#include "chart/series.h"

namespace pairstat::chart {

void PaintPointSeries(QPainter& painter, const TPointSeries& series, const ChartLayout& layout, const ChartStyle& style);
void PaintLineSeries(QPainter& painter, const TLineSeries& series, const ChartLayout& layout, const ChartStyle& style);

}  // namespace pairstat::chart
