#include "chart/chart_model.h"

#include <algorithm>

namespace pairstat::chart {

void ChartModel::SetInvalidate(const std::function<void()>& invalidate) {
  Series1.Invalidate = invalidate;
  Series2.Invalidate = invalidate;
}

ViewRanges ChartModel::DataRanges() const {
  bool any = false;
  ViewRanges ranges;
  for (const TChartSeries* series : SeriesInOrder()) {
    const PointStore& points = series->points();
    if (!series->Active || points.size() == 0) continue;
    const AxisRange x{points.MinX(), points.MaxX()};
    const AxisRange y{points.MinY(), points.MaxY()};
    if (!any) {
      ranges = {x, y};
      any = true;
      continue;
    }
    ranges.x = {std::min(ranges.x.minimum, x.minimum), std::max(ranges.x.maximum, x.maximum)};
    ranges.y = {std::min(ranges.y.minimum, y.minimum), std::max(ranges.y.maximum, y.maximum)};
  }
  // A NaN among the x values breaks their order, and so the first and the
  // last point may not be the smallest and the largest.
  return {ranges.x.Normalized(), ranges.y.Normalized()};
}

}  // namespace pairstat::chart
