#pragma once
// The chart's series: the common kind TChartSeries with its stored settings
// and points, the point series drawn as circles and the line series drawn as
// joined segments.

#include <functional>
#include <string>
#include <string_view>

#include "chart/point_store.h"
#include "chart/tcolor.h"

namespace pairstat::chart {

class TChartSeries {
 public:
  TChartSeries(std::string name, TColor seriesColor) : Name(std::move(name)), SeriesColor(seriesColor) {}
  virtual ~TChartSeries() = default;

  // Stores the point in ascending order of x (after every point with an
  // equal x), marks the chart for redrawing and returns the point's index.
  // Nothing is drawn here.
  std::size_t AddPoint(double x, double y, std::string_view label, TColor colour);

  // The text of the series' legend entry: its title, else its name.
  const std::string& LegendText() const { return Title.empty() ? Name : Title; }
  // The colour a point is drawn in.
  TColor DrawnColour(TColor pointColour) const { return pointColour == clDefault ? SeriesColor : pointColour; }

  const PointStore& points() const { return points_; }

  std::string Name;
  std::string Title;
  TColor SeriesColor;
  bool Active = true;
  bool ShowInLegend = true;
  // Called when the chart needs a redraw.
  std::function<void()> Invalidate;

 private:
  PointStore points_;
};

class TPointSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  // The circle marker: 4 pixels each way from the point; the axis ranges
  // widen so that no marker is cut at the edge.
  int HorizSize = 4;
  int VertSize = 4;
  bool InflateMargins = true;
};

class TLineSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  int LinePenWidth = 1;
};

}  // namespace pairstat::chart
