#include "chart/chart_layout.h"

#include <algorithm>

namespace pairstat::chart {

namespace {

constexpr int kMargin = 4;         // inside the bevel
constexpr int kLegendPadding = 5;  // around the legend's entries
constexpr int kLegendShadow = 3;   // how far the legend's shadow stands out
constexpr int kSymbolWidth = 16;
constexpr int kSymbolGap = 3;      // between a legend entry's symbol and its text
constexpr int kTickLength = 4;     // the mark's pixels outside the frame
constexpr int kLabelGap = 3;       // blank pixels between a tick mark's end and its label

void LayOutLegend(const ChartModel& model, ChartLayout& layout, const TextMeasure& text) {
  if (!model.LegendVisible) return;
  std::vector<const TChartSeries*> listed;
  for (const TChartSeries* series : model.SeriesInOrder())
    if (series->Active && series->ShowInLegend) listed.push_back(series);
  if (listed.empty()) return;

  int widest = 0;
  for (const TChartSeries* series : listed) widest = std::max(widest, text.width(series->LegendText()));
  const int row = text.height + 2;
  const int width = 2 * kLegendPadding + kSymbolWidth + kSymbolGap + widest;
  const int height = 2 * kLegendPadding + row * static_cast<int>(listed.size());
  const int right = layout.chart.right - kMargin - kLegendShadow;
  const int top = layout.chart.Height() * model.LegendTopPos / 100;
  const PixelRect& legend = layout.legend = {right - width + 1, top, right, top + height - 1};
  layout.legendShadow = {legend.left + kLegendShadow, legend.top + kLegendShadow, legend.right + kLegendShadow,
                         legend.bottom + kLegendShadow};
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const int middle = top + kLegendPadding + row * static_cast<int>(i) + row / 2;
    const int left = legend.left + kLegendPadding;
    layout.legendEntries.push_back({listed[i],
                                    {left, middle - 4, left + kSymbolWidth - 1, middle + 4},
                                    {{left + kSymbolWidth + kSymbolGap, middle - text.height / 2},
                                     text.width(listed[i]->LegendText()), text.height}});
  }
}

enum class Side { Below, Left };

// The ticks with their marks and labels on one side of the plot area (x
// below it, y left of it), each label centred on its tick.
std::vector<PlacedTick> PlaceTicks(const std::vector<AxisTick>& ticks, const PixelRect& plot, Side side,
                                   const TextMeasure& text) {
  std::vector<PlacedTick> placed;
  for (const AxisTick& tick : ticks) {
    const int width = text.width(tick.label);
    if (side == Side::Below) {
      const PixelPoint end{tick.pixel, plot.bottom + kTickLength};
      placed.push_back(
          {tick, {tick.pixel, plot.bottom}, end, {{tick.pixel - width / 2, end.y + 1 + kLabelGap}, width, text.height}});
    } else {
      const PixelPoint end{plot.left - kTickLength, tick.pixel};
      placed.push_back(
          {tick, {plot.left, tick.pixel}, end, {{end.x - kLabelGap - width, tick.pixel - text.height / 2}, width, text.height}});
    }
  }
  return placed;
}

}  // namespace

ChartLayout LayOutChart(const ChartModel& model, int width, int height, const TextMeasure& text) {
  ChartLayout layout;
  layout.chart = {0, 0, width - 1, height - 1};
  const int titleWidth = text.width(model.TitleText);
  layout.title = {{(width - titleWidth) / 2, kMargin}, titleWidth, text.height};
  LayOutLegend(model, layout, text);

  // The x labels' boxes end at the bottom margin, the widest y label's box
  // starts at the left one.
  PixelRect& plot = layout.plot;
  plot.top = layout.title.Area().bottom + 2 * kMargin;
  plot.bottom = height - 1 - kMargin - text.height - kLabelGap - kTickLength;
  plot.right = (layout.legend.Width() > 0 ? layout.legend.left : width) - 3 * kMargin;

  // Automatic ranges keep the outermost circles whole: their centres stand
  // one marker size and a pixel inside the plot area.
  const std::optional<ViewRanges>& fixed = model.View.fixedRanges();
  ViewRanges ranges = fixed ? *fixed : model.DataRanges();
  const bool inflate = !fixed && model.Series1.InflateMargins && model.Series1.points().size() > 0;

  const AxisRange yRange =
      inflate ? InflatedRange(ranges.y, plot.bottom - plot.top, model.Series1.VertSize + 1) : ranges.y;
  layout.y = AxisScale(yRange, plot.bottom, plot.top);
  const auto lineHeight = [&text](const std::string&) { return text.height; };
  const std::vector<AxisTick> yTicks = AxisTicks(layout.y, model.Labels, lineHeight, 2);

  int widestLabel = 0;
  for (const AxisTick& tick : yTicks) widestLabel = std::max(widestLabel, text.width(tick.label));
  plot.left = kMargin + widestLabel + kLabelGap + kTickLength;
  layout.yTicks = PlaceTicks(yTicks, plot, Side::Left, text);

  const AxisRange xRange =
      inflate ? InflatedRange(ranges.x, plot.right - plot.left, model.Series1.HorizSize + 1) : ranges.x;
  layout.x = AxisScale(xRange, plot.left, plot.right);
  layout.xTicks = PlaceTicks(AxisTicks(layout.x, model.Labels, text.width, 2 * kMargin), plot, Side::Below, text);
  return layout;
}

}  // namespace pairstat::chart
