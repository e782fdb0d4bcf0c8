#include "chart/chart_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pairstat::chart {

namespace {

// A zoom drag must reach further than this both ways.
constexpr int kMinimumZoomDrag = 16;

// New ranges for the view, unless an axis could not show its range: a zoom
// or a scroll that would leave fewer distinct doubles than pixels, or a
// width beyond the doubles, leaves the view as it is. An axis whose range
// stays as it is, such as the single value of a sample's constant y during
// a sideways scroll, never stands in the way.
bool CanShow(AxisRange range, const AxisScale& axis) {
  return range == axis.range() || CanShow(range, axis.PixelCount());
}

bool CanShow(const ViewRanges& ranges, const AxisScale& x, const AxisScale& y) {
  return CanShow(ranges.x, x) && CanShow(ranges.y, y);
}

}  // namespace

std::optional<PixelRect> ChartView::ZoomRectangle() const {
  if (!zoomStart_ || !zoomEnd_) return std::nullopt;
  return PixelRect{std::min(zoomStart_->x, zoomEnd_->x), std::min(zoomStart_->y, zoomEnd_->y),
                   std::max(zoomStart_->x, zoomEnd_->x), std::max(zoomStart_->y, zoomEnd_->y)};
}

void ChartView::LeftPress(PixelPoint at, const PixelRect& plot) {
  if (!plot.Contains(at)) return;
  zoomStart_ = zoomEnd_ = at;
}

void ChartView::LeftMove(PixelPoint to) {
  if (zoomStart_) zoomEnd_ = to;
}

void ChartView::LeftRelease(PixelPoint at, const AxisScale& x, const AxisScale& y) {
  if (!zoomStart_) return;
  const PixelPoint start = *zoomStart_;
  zoomStart_.reset();
  zoomEnd_.reset();
  if (std::abs(at.x - start.x) <= kMinimumZoomDrag || std::abs(at.y - start.y) <= kMinimumZoomDrag) return;
  if (at.x > start.x && at.y > start.y) {
    const ViewRanges zoomed{{x.ToValue(start.x), x.ToValue(at.x)}, {y.ToValue(at.y), y.ToValue(start.y)}};
    if (CanShow(zoomed, x, y)) fixed_ = zoomed;
  } else {
    fixed_.reset();
  }
}

void ChartView::RightPress(PixelPoint at, const PixelRect& plot) {
  if (plot.Contains(at)) scrollFrom_ = at;
}

bool ChartView::RightMove(PixelPoint to, const PixelRect& plot, const AxisScale& x, const AxisScale& y) {
  if (!scrollFrom_) return false;
  if (!plot.Contains(to)) {
    scrollFrom_.reset();
    return false;
  }
  const PixelPoint from = *scrollFrom_;
  scrollFrom_ = to;
  if (to.x == from.x && to.y == from.y) return false;
  // The picture follows the mouse: the ranges move the other way.
  const double dx = x.ToValue(from.x) - x.ToValue(to.x);
  const double dy = y.ToValue(from.y) - y.ToValue(to.y);
  const ViewRanges scrolled{{x.range().minimum + dx, x.range().maximum + dx},
                            {y.range().minimum + dy, y.range().maximum + dy}};
  if (!CanShow(scrolled, x, y)) return false;
  fixed_ = scrolled;
  return true;
}

void ChartView::RightRelease() { scrollFrom_.reset(); }

}  // namespace pairstat::chart
