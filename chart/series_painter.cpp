#include "chart/series_painter.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "chart/points_in_view.h"

namespace pairstat::chart {

namespace {

// One circle of the series drawn once at the device's resolution, with its
// centre at (h + kPenReach, v + kPenReach), to be stamped wherever it stands.
// Drawn aliased in opaque colours, its pixels are opaque or fully
// transparent, so copying its opaque ones gives exactly what drawing it
// there would; they are kept as runs along its rows.
class CircleStamp {
 public:
  CircleStamp(const TPointSeries& series, TColor colour, const ChartStyle& style, int devicePixelRatio);
  // Copies the opaque pixels into image (of the stamp's format), with the
  // stamp's top left corner at corner in the image's pixels.
  void CopyInto(QImage& image, QPoint corner) const;

 private:
  struct Run {
    int row, first, count;
  };
  QImage image_;
  std::vector<Run> runs_;
};

CircleStamp::CircleStamp(const TPointSeries& series, TColor colour, const ChartStyle& style, int devicePixelRatio) {
  const int h = series.HorizSize, v = series.VertSize;
  image_ = TransparentImage(QSize(2 * (h + kPenReach) + 1, 2 * (v + kPenReach) + 1), devicePixelRatio);
  QPainter painter(&image_);
  painter.setPen(Qt::black);
  painter.setBrush(ToQColor(series.DrawnColour(colour), style));
  DrawCircle(painter, h + kPenReach, v + kPenReach, h, v);
  painter.end();
  for (int row = 0; row < image_.height(); ++row) {
    const auto* pixels = reinterpret_cast<const QRgb*>(image_.constScanLine(row));
    for (int column = 0; column < image_.width(); ++column) {
      if (qAlpha(pixels[column]) == 0) continue;
      if (!runs_.empty() && runs_.back().row == row && runs_.back().first + runs_.back().count == column)
        ++runs_.back().count;
      else
        runs_.push_back({row, column, 1});
    }
  }
}

void CircleStamp::CopyInto(QImage& image, QPoint corner) const {
  uchar* const bits = image.bits();
  for (const Run& run : runs_) {
    const int row = corner.y() + run.row;
    const int from = std::max(corner.x() + run.first, 0);
    const int to = std::min(corner.x() + run.first + run.count, image.width());
    if (row < 0 || row >= image.height() || from >= to) continue;
    std::memcpy(bits + row * image.bytesPerLine() + static_cast<std::size_t>(from) * sizeof(QRgb),
                image_.constScanLine(run.row) + static_cast<std::size_t>(from - corner.x()) * sizeof(QRgb),
                static_cast<std::size_t>(to - from) * sizeof(QRgb));
  }
}

// The end of the stretch of a run's points, sorted by x, that lie in the
// pixel column of point first: found by steps that double, as a stretch is
// often short, and then halve.
std::uint32_t ColumnEnd(const PointRun& run, std::uint32_t first, const AxisScale& x) {
  const int column = x.ToPixel(run.points[first].x);
  const auto past = [&](std::uint32_t i) { return i >= run.count || x.ToPixel(run.points[i].x) > column; };
  std::uint32_t inside = first, step = 1;
  while (!past(inside + step)) inside += step, step *= 2;
  std::uint32_t outside = std::min(inside + step, run.count);
  while (outside - inside > 1) {
    const std::uint32_t middle = inside + (outside - inside) / 2;
    (past(middle) ? outside : inside) = middle;
  }
  return outside;
}

// The smallest and largest y of count points; none when a y is a NaN.
std::optional<std::pair<double, double>> ExtentInY(const Point* points, std::uint32_t count) {
  double low = points[0].y, high = low;
  bool nan = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    low = std::min(low, points[i].y);
    high = std::max(high, points[i].y);
    nan = nan || std::isnan(points[i].y);
  }
  if (nan) return std::nullopt;
  return std::pair{low, high};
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

void PaintPointSeries(QPainter& painter, const TPointSeries& series, const ChartLayout& layout, const ChartStyle& style) {
  const QRect clip = SeriesClip(layout);
  const int h = series.HorizSize, v = series.VertSize;
  const QPoint reach(h + kPenReach, v + kPenReach);
  // The centres from which a circle can reach the clip area.
  const QRect centres = clip.adjusted(-reach.x(), -reach.y(), reach.x(), reach.y());
  const std::vector<Circle> circles = LastCircles(series.points(), layout.x, layout.y,
                                                  {centres.left(), centres.top(), centres.right(), centres.bottom()});
  if (circles.empty()) return;
  const std::optional<TColor> uniform = series.points().UniformColour();
  const auto colourOf = [&](const Circle& circle) { return uniform ? *uniform : series.points().ColourAt(circle.index); };

  if (const std::optional<int> scale = WholeDeviceRatio(painter)) {
    // Stamped at the device's resolution into an image over the box the
    // circles cover, which is drawn once.
    int minX = circles[0].centre.x, maxX = minX, minY = circles[0].centre.y, maxY = minY;
    for (const Circle& circle : circles) {
      minX = std::min(minX, circle.centre.x), maxX = std::max(maxX, circle.centre.x);
      minY = std::min(minY, circle.centre.y), maxY = std::max(maxY, circle.centre.y);
    }
    const QRect box = QRect(QPoint(minX, minY) - reach, QPoint(maxX, maxY) + reach) & clip;
    if (box.isEmpty()) return;
    QImage layer = TransparentImage(box.size(), *scale);
    std::map<TColor, CircleStamp> stamps;
    for (const Circle& circle : circles) {
      const TColor colour = colourOf(circle);
      auto stamp = stamps.find(colour);
      if (stamp == stamps.end()) stamp = stamps.try_emplace(colour, series, colour, style, *scale).first;
      const QPoint centre(circle.centre.x, circle.centre.y);
      stamp->second.CopyInto(layer, (centre - reach - box.topLeft()) * *scale);
    }
    painter.drawImage(box.topLeft(), layer);
  } else {
    // A fractional ratio puts a stamp between device pixels: draw each one.
    painter.save();
    painter.setClipRect(clip);
    painter.setPen(Qt::black);
    for (const Circle& circle : circles) {
      painter.setBrush(ToQColor(series.DrawnColour(colourOf(circle)), style));
      DrawCircle(painter, circle.centre.x, circle.centre.y, h, v);
    }
    painter.restore();
  }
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
      if (!points.InOrder()) {
        for (std::uint32_t i = 0; i < run.count; ++i) joiner.Add(pixelOf(run.points[i]));
        return;
      }
      // Stretch by stretch of points in one column, each drawn from its
      // extent unless a NaN y leaves it none.
      for (std::uint32_t i = 0; i < run.count;) {
        const std::uint32_t stretchEnd = ColumnEnd(run, i, layout.x);
        if (const auto extent = ExtentInY(run.points + i, stretchEnd - i)) {
          joiner.AddColumn(pixelOf(run.points[i]), layout.y.ToPixel(extent->second), layout.y.ToPixel(extent->first),
                           pixelOf(run.points[stretchEnd - 1]));
          i = stretchEnd;
        } else {
          for (; i < stretchEnd; ++i) joiner.Add(pixelOf(run.points[i]));
        }
      }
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
