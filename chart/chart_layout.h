#pragma once
// Where each part of the chart goes at a given size: the title, the legend,
// the plot area, and both axes with their ranges and labelled ticks.

#include <functional>
#include <string>
#include <vector>

#include "chart/axis.h"
#include "chart/chart_model.h"

namespace pairstat::chart {

struct TextMeasure {
  std::function<int(const std::string&)> width;
  int height = 13;
};

struct LegendEntry {
  const TChartSeries* series;
  PixelRect symbol;  // where its small circle or line goes
  PixelPoint text;   // left end of the text's middle line
};

struct ChartLayout {
  PixelRect chart;
  PixelRect title;
  PixelRect legend;  // empty when no legend shows
  std::vector<LegendEntry> legendEntries;
  PixelRect plot;  // the plot area, its black frame included
  AxisScale x, y;
  std::vector<AxisTick> xTicks, yTicks;
};

inline constexpr int kLegendShadow = 3;
inline constexpr int kTickLength = 4;

ChartLayout LayOutChart(const ChartModel& model, int width, int height, const TextMeasure& text);

}  // namespace pairstat::chart
