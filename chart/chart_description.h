#pragma once
// What the chart shows, in words, for screen readers: how many points each
// series holds and the range of each axis, written as the axis labels are.
//   "Series1: 50 точек; Series2: 201 точка; ось X от -101,3 до 101,3;
//    ось Y от 0 до 0"

#include <string>

#include "chart/chart_model.h"

namespace pairstat::chart {

// "1 точка", "3 точки", "12 точек", "21 точка": the Russian plural forms.
std::string PointCount(std::size_t count);

std::string DescribeChart(const ChartModel& model, const AxisRange& x, const AxisRange& y);

}  // namespace pairstat::chart
