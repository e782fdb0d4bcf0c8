#pragma once
// What the chart shows: the automatic view, or fixed axis ranges after a
// zoom or a scroll with the mouse.
//   left drag, more than 16 pixels both ways, ending right of and below its
//     start: zoom to the dragged rectangle;
//   such a drag in any other direction: back to the automatic view;
//   right drag inside the plot area: the ranges follow the mouse until it
//     leaves the plot area.
// A zoom or a scroll after which an axis would have fewer distinct doubles
// than pixels, or a range wider than the doubles reach, is not made: the
// view stays as it was.

#include <optional>

#include "chart/axis.h"

namespace pairstat::chart {

struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// A rectangle of pixels with inclusive edges.
struct PixelRect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Contains(PixelPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool operator==(const PixelRect&) const = default;
};

struct ViewRanges {
  AxisRange x, y;
  bool operator==(const ViewRanges&) const = default;
};

class ChartView {
 public:
  // The ranges in force while zoomed or scrolled; nothing in the automatic view.
  const std::optional<ViewRanges>& fixedRanges() const { return fixed_; }
  // The rectangle being dragged for a zoom, to show while the button is down.
  std::optional<PixelRect> ZoomRectangle() const;

  // Mouse input, with the plot area and the scales in force.
  void LeftPress(PixelPoint at, const PixelRect& plot);
  void LeftMove(PixelPoint to);
  void LeftRelease(PixelPoint at, const AxisScale& x, const AxisScale& y);
  void RightPress(PixelPoint at, const PixelRect& plot);
  // Returns whether the view changed.
  bool RightMove(PixelPoint to, const PixelRect& plot, const AxisScale& x, const AxisScale& y);
  void RightRelease();

 private:
  std::optional<ViewRanges> fixed_;
  std::optional<PixelPoint> zoomStart_, zoomEnd_;
  std::optional<PixelPoint> scrollFrom_;
};

}  // namespace pairstat::chart
