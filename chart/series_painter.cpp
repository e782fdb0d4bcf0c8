#include "chart/series_painter.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace pairstat::chart {

namespace {

// The points whose pixel column lies from first to last: a range of
// indexes, as the points are sorted by x and pixels grow with x.
std::pair<std::size_t, std::size_t> PointsInColumns(const PointStore& points, const AxisScale& x, int first, int last) {
  return {points.FirstIndexWhere([&](double value) { return x.ToPixel(value) >= first; }),
          points.FirstIndexWhere([&](double value) { return x.ToPixel(value) > last; })};
}

// How far past the circle's box its outline reaches, in logical pixels: a
// pen of one pixel scaled up spreads half a pixel out.
constexpr int kPenReach = 1;

// One circle of the series, drawn once at the device's resolution with its
// centre at (h + kPenReach, v + kPenReach), to be stamped wherever it
// stands: opaque or fully transparent pixels only, so stamping it gives
// exactly what drawing it there would.
QImage CircleStamp(const TPointSeries& series, TColor colour, const ChartStyle& style, int devicePixelRatio) {
  const int h = series.HorizSize, v = series.VertSize;
  QImage stamp((2 * (h + kPenReach) + 1) * devicePixelRatio, (2 * (v + kPenReach) + 1) * devicePixelRatio,
               QImage::Format_ARGB32_Premultiplied);
  stamp.setDevicePixelRatio(devicePixelRatio);
  stamp.fill(Qt::transparent);
  QPainter painter(&stamp);
  painter.setPen(Qt::black);
  painter.setBrush(ToQColor(series.DrawnColour(colour), style));
  DrawCircle(painter, h + kPenReach, v + kPenReach, h, v);
  painter.end();
  return stamp;
}

// The strokes of a one-coloured line: consecutive points in one pixel column
// join into the one vertical stroke they draw, from the column's lowest to
// its highest point; any other pair is a segment.
class ColumnJoiner {
 public:
  explicit ColumnJoiner(QPainter& painter) : painter_(painter) {}
  ~ColumnJoiner() { FinishColumn(); }

  void Add(QPoint point) {
    if (started_ && point.x() == previous_.x()) {
      Extend(point.y(), point.y());
    } else {
      FinishColumn();
      if (started_) painter_.drawLine(previous_, point);
    }
    previous_ = point;
    started_ = true;
  }
  // Points from first to last, all in first's column, whose rows reach from
  // low to high.
  void AddColumn(QPoint first, int low, int high, QPoint last) {
    Add(first);
    Extend(low, high);
    previous_ = last;
  }

 private:
  void Extend(int low, int high) {
    if (!inColumn_) low_ = high_ = previous_.y(), inColumn_ = true;
    low_ = std::min(low_, low);
    high_ = std::max(high_, high);
  }
  void FinishColumn() {
    if (inColumn_ && low_ != high_) painter_.drawLine(previous_.x(), low_, previous_.x(), high_);
    inColumn_ = false;
  }

  QPainter& painter_;
  bool started_ = false, inColumn_ = false;
  QPoint previous_;
  int low_ = 0, high_ = 0;
};

}  // namespace

void DrawCircle(QPainter& painter, int x, int y, int horizSize, int vertSize) {
  painter.drawEllipse(QRect(x - horizSize, y - vertSize, 2 * horizSize, 2 * vertSize));
}

void PaintPointSeries(QPainter& painter, const TPointSeries& series, const ChartLayout& layout, const ChartStyle& style) {
  const QRect clip = SeriesClip(layout);
  const int h = series.HorizSize, v = series.VertSize;
  const int reachX = h + kPenReach, reachY = v + kPenReach;
  // One cell per centre from which a circle can reach the clip area, column
  // by column, as the points come by column. A later circle at the same
  // centre covers an earlier one whatever its colour, so each cell keeps the
  // last point only: its index + 1 (0 for none).
  const int left = clip.left() - reachX, top = clip.top() - reachY;
  const int columns = clip.width() + 2 * reachX, rows = clip.height() + 2 * reachY;
  if (columns <= 0 || rows <= 0) return;
  const std::size_t cellCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  // One more cell takes the points out of rows, so that the loop below
  // need not branch on them.
  std::vector<std::size_t> lastOf(cellCount + 1, 0);
  // Column by column, each a range of points found by its x, so that the
  // loop over the points only places them in rows.
  const PointStore& points = series.points();
  const auto [first, last] = PointsInColumns(points, layout.x, left, left + columns - 1);
  const AxisScale y = layout.y;  // a copy, which the stores into cells cannot change
  const bool degenerate = y.range().IsDegenerate();
  const double middleRow = y.ToPixel(0), bottom = top + rows;
  for (std::size_t start = first; start < last;) {
    const int column = layout.x.ToPixel(points.PointAt(start).x);
    // A NaN among the x values breaks their order, and with it the searches
    // by x: each column still moves on and stays within the cells.
    if (column < left || column >= left + columns) {
      ++start;
      continue;
    }
    const std::size_t end =
        std::clamp(points.FirstIndexWhere([&](double x) { return layout.x.ToPixel(x) > column; }), start + 1, last);
    const std::size_t base = static_cast<std::size_t>(column - left) * static_cast<std::size_t>(rows);
    std::size_t index = start;
    points.ForEachRun(start, end, [&](const PointRun& run) {
      for (std::uint32_t i = 0; i < run.count; ++i) {
        ++index;
        // The rows from top on, tested before flooring: ToPixel's row
        // exactly, with no clamping to do.
        const double pixel = degenerate ? middleRow : y.UnflooredPixel(run.points[i].y);
        const bool inRows = pixel >= top && pixel < bottom;
        const std::size_t row = static_cast<std::size_t>(AxisScale::Floor(inRows ? pixel : top) - top);
        lastOf[inRows ? base + row : cellCount] = index;
      }
    });
    start = end;
  }

  // The circles in the order of their points, each in its point's colour.
  struct Circle {
    std::size_t index;
    std::size_t cell;
    TColor colour;
  };
  std::vector<Circle> order;
  for (std::size_t cell = 0; cell < cellCount; ++cell)
    if (lastOf[cell] != 0) order.push_back({lastOf[cell] - 1, cell, 0});
  std::sort(order.begin(), order.end(), [](const Circle& a, const Circle& b) { return a.index < b.index; });
  for (Circle& circle : order) circle.colour = points.ColourAt(circle.index);
  const auto centre = [&](std::size_t cell) {
    return QPoint(left + static_cast<int>(cell / rows), top + static_cast<int>(cell % rows));
  };

  painter.save();
  painter.setClipRect(clip);
  const qreal ratio = painter.device()->devicePixelRatio();
  if (ratio == std::floor(ratio)) {
    // Stamps of the device's resolution land on whole device pixels.
    std::map<TColor, QImage> stamps;
    for (const Circle& circle : order) {
      auto stamp = stamps.find(circle.colour);
      if (stamp == stamps.end())
        stamp = stamps.emplace(circle.colour, CircleStamp(series, circle.colour, style, static_cast<int>(ratio))).first;
      painter.drawImage(centre(circle.cell) - QPoint(reachX, reachY), stamp->second);
    }
  } else {
    // A fractional ratio puts a stamp between device pixels: draw each one.
    painter.setPen(Qt::black);
    for (const Circle& circle : order) {
      painter.setBrush(ToQColor(series.DrawnColour(circle.colour), style));
      DrawCircle(painter, centre(circle.cell).x(), centre(circle.cell).y(), h, v);
    }
  }
  painter.restore();
}

void PaintLineSeries(QPainter& painter, const TLineSeries& series, const ChartLayout& layout, const ChartStyle& style) {
  const PointStore& points = series.points();
  const QRect clip = SeriesClip(layout);
  // Segments with both ends left of the clip area, or both right of it, out
  // of the pen's reach, show nothing: the line starts at the last point left
  // of the area and ends at the first point right of it.
  const int reach = kPenReach * series.LinePenWidth;
  auto [first, last] = PointsInColumns(points, layout.x, clip.left() - reach, clip.right() + reach);
  first = first > 0 ? first - 1 : 0;
  last = std::max(std::min(last + 1, points.size()), first);  // in order even where a NaN x breaks the order
  const auto pixelOf = [&](const Point& p) { return QPoint(layout.x.ToPixel(p.x), layout.y.ToPixel(p.y)); };

  painter.save();
  painter.setClipRect(clip);
  if (const std::optional<TColor> uniform = points.UniformColour()) {
    painter.setPen(QPen(ToQColor(series.DrawnColour(*uniform), style), series.LinePenWidth));
    ColumnJoiner joiner(painter);
    points.ForEachRun(first, last, [&](const PointRun& run) {
      const QPoint start = pixelOf(run.points[0]), end = pixelOf(run.points[run.count - 1]);
      if (run.wholeBlock && start.x() == end.x() && std::isfinite(run.minY) && std::isfinite(run.maxY)) {
        // A block in one column: its extent gives its stroke.
        joiner.AddColumn(start, layout.y.ToPixel(run.maxY), layout.y.ToPixel(run.minY), end);
        return;
      }
      for (std::uint32_t i = 0; i < run.count; ++i) joiner.Add(pixelOf(run.points[i]));
    });
  } else {
    bool started = false;
    QPoint previous;
    points.ForEachRun(first, last, [&](const PointRun& run) {
      painter.setPen(QPen(ToQColor(series.DrawnColour(run.colour), style), series.LinePenWidth));
      for (std::uint32_t i = 0; i < run.count; ++i) {
        const QPoint point = pixelOf(run.points[i]);
        if (started && point != previous) painter.drawLine(previous, point);
        previous = point;
        started = true;
      }
    });
  }
  painter.restore();
}

}  // namespace pairstat::chart
