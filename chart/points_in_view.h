#pragma once
// The points a drawing of a series looks at: those in view, a range of
// indexes as the points are sorted by x and pixels grow with x, and of a
// point series only the circles a drawing in index order leaves to be seen.

#include <cstddef>
#include <utility>
#include <vector>

#include "chart/axis.h"
#include "chart/chart_view.h"
#include "chart/point_store.h"

namespace pairstat::chart {

// The points whose pixel column lies from first to last, as indexes from
// the first to the last, not included; all of them when they are out of
// order.
std::pair<std::size_t, std::size_t> PointsInColumns(const PointStore& points, const AxisScale& x, int first, int last);

// A later circle at the same centre covers an earlier one whatever its
// colour, so of the circles at one centre pixel only the last is drawn.
struct Circle {
  std::size_t index;  // of its point
  PixelPoint centre;
};

// The last circle at every centre within centres, in the order of their
// points.
std::vector<Circle> LastCircles(const PointStore& points, const AxisScale& x, const AxisScale& y, PixelRect centres);

}  // namespace pairstat::chart
