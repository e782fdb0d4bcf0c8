#pragma once
// Chart1 without its pixels: the two series, the stored settings the
// picture depends on, and the view (automatic, zoomed or scrolled). The
// chart is always drawn flat, in two dimensions.

#include <array>
#include <functional>
#include <string>

#include "chart/axis.h"
#include "chart/chart_view.h"
#include "chart/series.h"

namespace pairstat::chart {

class ChartModel {
 public:
  ChartModel() = default;
  ChartModel(const ChartModel&) = delete;
  ChartModel& operator=(const ChartModel&) = delete;

  // Every change of a series calls invalidate (the widget's update()).
  void SetInvalidate(const std::function<void()>& invalidate);

  // Smallest and largest x and y over the points of both series; 0 to 0
  // where there are none.
  ViewRanges DataRanges() const;

  // Both series, in the order they are drawn and listed.
  std::array<const TChartSeries*, 2> SeriesInOrder() const { return {&Series1, &Series2}; }

  TPointSeries Series1{"Series1", clRed};
  TLineSeries Series2{"Series2", clGreen};

  std::string TitleText = "TChart";
  TColor TitleColor = clBlue;
  bool LegendVisible = true;
  int LegendTopPos = 10;  // per cent of the chart's height
  bool AllowZoom = true;
  bool AllowPanning = true;
  TColor Color = clBtnFace;
  LabelFormat Labels;
  ChartView View;
};

}  // namespace pairstat::chart
