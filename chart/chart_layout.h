#pragma once
// Where each part of the chart goes at a given size: the title, the legend
// with its entries' symbols and texts, the plot area, and both axes with
// their ranges and labelled ticks. The painters draw at these places and
// measure nothing of their own, so the two cannot disagree.

#include <functional>
#include <string>
#include <vector>

#include "chart/axis.h"
#include "chart/chart_model.h"

namespace pairstat::chart {

struct TextMeasure {
  std::function<int(const std::string&)> width;
  int height = 13;  // of a line
};

// A text's box: as wide as the text measures and a line high.
struct TextBox {
  PixelPoint corner;  // the top left one
  int width = 0, height = 0;
  PixelRect Area() const { return {corner.x, corner.y, corner.x + width - 1, corner.y + height - 1}; }
  bool operator==(const TextBox&) const = default;
};

struct LegendEntry {
  const TChartSeries* series;
  PixelRect symbol;  // where its small circle or line goes
  TextBox text;
};

// A tick as drawn: its mark from the plot area's frame outwards, and its
// label's box beyond the mark's end.
struct PlacedTick : AxisTick {
  PixelPoint markFrom, markTo;
  TextBox labelBox;
};

struct ChartLayout {
  PixelRect chart;
  TextBox title;     // centred in the row above the plot area
  PixelRect legend;  // empty when no legend shows
  PixelRect legendShadow;
  std::vector<LegendEntry> legendEntries;
  PixelRect plot;  // the plot area, its black frame included
  AxisScale x, y;
  std::vector<PlacedTick> xTicks, yTicks;
};

ChartLayout LayOutChart(const ChartModel& model, int width, int height, const TextMeasure& text);

}  // namespace pairstat::chart
