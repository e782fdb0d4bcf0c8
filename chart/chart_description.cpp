#include "chart/chart_description.h"

namespace pairstat::chart {

std::string PointCount(std::size_t count) {
  const std::size_t lastTwo = count % 100, last = count % 10;
  const char* noun = "точек";
  if (lastTwo < 11 || lastTwo > 14) {
    if (last == 1) noun = "точка";
    else if (last >= 2 && last <= 4) noun = "точки";
  }
  return std::to_string(count) + " " + noun;
}

std::string DescribeChart(const ChartModel& model, const AxisRange& x, const AxisRange& y) {
  std::string text;
  for (const TChartSeries* series : model.SeriesInOrder())
    text += series->LegendText() + ": " + PointCount(series->points().size()) + "; ";
  const auto axis = [&](const char* name, const AxisRange& range) {
    return std::string("ось ") + name + " от " + FormatAxisValue(range.minimum, model.Labels) + " до " +
           FormatAxisValue(range.maximum, model.Labels);
  };
  return text + axis("X", x) + "; " + axis("Y", y);
}

}  // namespace pairstat::chart
