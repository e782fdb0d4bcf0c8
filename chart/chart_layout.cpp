#include "chart/chart_layout.h"

#include <algorithm>

namespace pairstat::chart {

namespace {

constexpr int kMargin = 4;         // inside the bevel
constexpr int kLegendPadding = 5;  // around the legend's entries
constexpr int kSymbolWidth = 16;
constexpr int kLabelGap = 3;       // between a tick's end and its label

void LayOutLegend(const ChartModel& model, ChartLayout& layout, const TextMeasure& text) {
  if (!model.LegendVisible) return;
  std::vector<const TChartSeries*> listed;
  for (const TChartSeries* series : model.SeriesInOrder())
    if (series->Active && series->ShowInLegend) listed.push_back(series);
  if (listed.empty()) return;

  int widest = 0;
  for (const TChartSeries* series : listed) widest = std::max(widest, text.width(series->LegendText()));
  const int row = text.height + 2;
  const int width = 2 * kLegendPadding + kSymbolWidth + kLabelGap + widest;
  const int height = 2 * kLegendPadding + row * static_cast<int>(listed.size());
  const int right = layout.chart.right - kMargin - kLegendShadow;
  const int top = layout.chart.Height() * model.LegendTopPos / 100;
  layout.legend = {right - width + 1, top, right, top + height - 1};
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const int middle = top + kLegendPadding + row * static_cast<int>(i) + row / 2;
    const int left = layout.legend.left + kLegendPadding;
    layout.legendEntries.push_back({listed[i], {left, middle - 4, left + kSymbolWidth - 1, middle + 4},
                                    {left + kSymbolWidth + kLabelGap, middle}});
  }
}

}  // namespace

ChartLayout LayOutChart(const ChartModel& model, int width, int height, const TextMeasure& text) {
  ChartLayout layout;
  layout.chart = {0, 0, width - 1, height - 1};
  layout.title = {kMargin, kMargin, width - 1 - kMargin, kMargin + text.height - 1};
  LayOutLegend(model, layout, text);

  PixelRect& plot = layout.plot;
  plot.top = layout.title.bottom + 2 * kMargin;
  plot.bottom = height - 1 - kMargin - text.height - kTickLength - kLabelGap;
  plot.right = (layout.legend.Width() > 0 ? layout.legend.left : width) - 3 * kMargin;

  // Automatic ranges keep the outermost circles whole: their centres stand
  // one marker size and a pixel inside the plot area.
  const std::optional<ViewRanges>& fixed = model.View.fixedRanges();
  ViewRanges ranges = fixed ? *fixed : model.DataRanges();
  const bool inflate = !fixed && model.Series1.InflateMargins && model.Series1.points().size() > 0;

  const AxisRange yRange =
      inflate ? InflatedRange(ranges.y, plot.bottom - plot.top, model.Series1.VertSize + 1) : ranges.y;
  layout.y = AxisScale(yRange, plot.bottom, plot.top);
  const auto height_ = [&text](const std::string&) { return text.height; };
  layout.yTicks = AxisTicks(layout.y, model.Labels, height_, 2);

  int widestLabel = 0;
  for (const AxisTick& tick : layout.yTicks) widestLabel = std::max(widestLabel, text.width(tick.label));
  plot.left = kMargin + widestLabel + kLabelGap + kTickLength;

  const AxisRange xRange =
      inflate ? InflatedRange(ranges.x, plot.right - plot.left, model.Series1.HorizSize + 1) : ranges.x;
  layout.x = AxisScale(xRange, plot.left, plot.right);
  layout.xTicks = AxisTicks(layout.x, model.Labels, text.width, 2 * kMargin);
  return layout;
}

}  // namespace pairstat::chart
