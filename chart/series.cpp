#include "chart/series.h"

namespace pairstat::chart {

std::size_t TChartSeries::AddPoint(double x, double y, std::string_view label, TColor colour) {
  const std::size_t index = points_.InsertAscending(x, y, colour, label);
  if (Active && Invalidate) Invalidate();
  return index;
}

}  // namespace pairstat::chart
