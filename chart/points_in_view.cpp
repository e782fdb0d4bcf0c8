#include "chart/points_in_view.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace pairstat::chart {

namespace {

// How many points go into the grid at a time.
constexpr std::uint32_t kPointsAtATime = 256;

// value, which the compiler must now hold in a register: a clamp of it stays
// a minimum and a maximum instead of becoming branches, which the points of
// a zoomed view, half of them outside it at random, would mispredict.
inline double WithoutBranch(double value) {
#if defined(__GNUC__) && defined(__SSE2__)
  asm("" : "+x"(value));
#elif defined(__GNUC__) && defined(__aarch64__)
  asm("" : "+w"(value));
#endif
  return value;
}

// One cell per centre, column by column as the points come by column, each
// holding its last point's index + 1 (0 for none), and one spare cell at the
// end for the points outside the rows, so that placing a point needs no
// branch. A column's cells are made empty, and later looked at, only over
// the rows its points can reach, which their blocks' extents in y bound.
class Grid {
 public:
  explicit Grid(PixelRect centres)
      : area_(centres),
        rows_(static_cast<std::size_t>(centres.Height())),
        spare_(static_cast<std::size_t>(centres.Width()) * rows_),
        lastOf_(std::make_unique_for_overwrite<std::size_t[]>(spare_ + 1)),
        reached_(static_cast<std::size_t>(centres.Width())) {}

  // Places the points from index first to last, not included, all in the
  // grid's column column.
  void PlaceColumn(const PointStore& points, const AxisScale& y, int column, std::size_t first, std::size_t last);
  // The circles left in the cells, in the order of their points.
  std::vector<Circle> Circles() const;

 private:
  // Rows from first to last, both counted, of a column.
  struct Rows {
    std::size_t first = 1, last = 0;
  };
  // Makes the rows of column that the points of run can reach part of it.
  void Reach(std::size_t column, const AxisScale& y, const PointRun& run);

  PixelRect area_;
  std::size_t rows_, spare_;
  std::unique_ptr<std::size_t[]> lastOf_;
  std::vector<Rows> reached_;
};

void Grid::Reach(std::size_t column, const AxisScale& y, const PointRun& run) {
  // A row grows monotonically with y, so the block's extreme y reach the
  // extreme rows.
  const auto rowOf = [&](double value) {
    return static_cast<std::size_t>(std::clamp(y.ToPixel(value) - area_.top, 0, static_cast<int>(rows_) - 1));
  };
  const std::size_t low = std::min(rowOf(run.minY), rowOf(run.maxY)), high = std::max(rowOf(run.minY), rowOf(run.maxY));
  Rows& rows = reached_[column];
  std::size_t* const cells = &lastOf_[column * rows_];
  if (rows.first > rows.last) rows = {high + 1, high};  // none yet: just past the rows reached now
  if (low < rows.first) std::fill(cells + low, cells + rows.first, 0), rows.first = low;
  if (high > rows.last) std::fill(cells + rows.last + 1, cells + high + 1, 0), rows.last = high;
}

void Grid::PlaceColumn(const PointStore& points, const AxisScale& scale, int column, std::size_t first,
                       std::size_t last) {
  // Copies, which the stores into cells cannot change.
  const AxisScale y = scale;
  const std::size_t rows = rows_, spare = spare_, offset = static_cast<std::size_t>(column - area_.left);
  const std::size_t base = offset * rows;
  std::size_t* const lastOf = lastOf_.get();
  const int top = area_.top;
  const bool degenerate = y.range().IsDegenerate();
  const double middleRow = y.ToPixel(0), above = top - 1, below = area_.bottom + 1;
  std::size_t index = first;
  points.ForEachRun(first, last, [&](const PointRun& run) {
    Reach(offset, y, run);
    // A few hundred points at a time, their cells first and then the
    // stores: a store whose cell is known early lets the loads of the next
    // points go ahead of it.
    std::size_t cellOf[kPointsAtATime];
    for (std::uint32_t from = 0; from < run.count; from += kPointsAtATime) {
      const std::uint32_t count = std::min(kPointsAtATime, run.count - from);
      for (std::uint32_t i = 0; i < count; ++i) {
        // The pixel held between the rows' neighbours (a NaN to the one
        // below), and from it the row, ToPixel's exactly where it falls
        // within the rows; the others go to the spare cell.
        const double pixel = degenerate ? middleRow : y.UnflooredPixel(run.points[from + i].y);
        const double held = WithoutBranch(std::max(above, std::min(below, pixel)));
        const std::size_t row = static_cast<std::size_t>(AxisScale::Floor(held) - top);
        cellOf[i] = row < rows ? base + row : spare;
      }
      for (std::uint32_t i = 0; i < count; ++i) lastOf[cellOf[i]] = ++index;
    }
  });
}

std::vector<Circle> Grid::Circles() const {
  // The points of a column come before those of the next, so sorting each
  // column's circles sorts them all, unless a NaN x broke the points' order.
  const auto byIndex = [](const Circle& a, const Circle& b) { return a.index < b.index; };
  std::vector<Circle> circles;
  for (std::size_t column = 0; column < reached_.size(); ++column) {
    const std::size_t sorted = circles.size();
    for (std::size_t row = reached_[column].first; row <= reached_[column].last; ++row) {
      const std::size_t last = lastOf_[column * rows_ + row];
      if (last != 0) circles.push_back({last - 1, {area_.left + static_cast<int>(column), area_.top + static_cast<int>(row)}});
    }
    std::sort(circles.begin() + static_cast<long>(sorted), circles.end(), byIndex);
  }
  if (!std::is_sorted(circles.begin(), circles.end(), byIndex)) std::sort(circles.begin(), circles.end(), byIndex);
  return circles;
}

}  // namespace

std::pair<std::size_t, std::size_t> PointsInColumns(const PointStore& points, const AxisScale& x, int first, int last) {
  if (!points.InOrder()) return {0, points.size()};
  return {points.FirstIndexWhere([&](double value) { return x.ToPixel(value) >= first; }),
          points.FirstIndexWhere([&](double value) { return x.ToPixel(value) > last; })};
}

std::vector<Circle> LastCircles(const PointStore& points, const AxisScale& x, const AxisScale& y, PixelRect centres) {
  if (centres.Width() <= 0 || centres.Height() <= 0) return {};
  Grid grid(centres);
  const auto [first, last] = PointsInColumns(points, x, centres.left, centres.right);
  // Column by column, each a range of points found by its x, so that the
  // loop over the points only places them in rows.
  for (std::size_t start = first; start < last;) {
    const int column = x.ToPixel(points.PointAt(start).x);
    if (column < centres.left || column > centres.right) {
      ++start;
      continue;
    }
    // Out of order, each point is a column's range of its own.
    const std::size_t end =
        points.InOrder() ? points.FirstIndexWhere([&](double value) { return x.ToPixel(value) > column; }) : start + 1;
    grid.PlaceColumn(points, y, column, start, end);
    start = end;
  }
  return grid.Circles();
}

}  // namespace pairstat::chart
