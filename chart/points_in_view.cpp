#include "chart/points_in_view.h"

#include <algorithm>
#include <cstdint>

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
// branch.
class Grid {
 public:
  explicit Grid(PixelRect centres)
      : area_(centres),
        rows_(static_cast<std::size_t>(centres.Height())),
        spare_(static_cast<std::size_t>(centres.Width()) * rows_),
        lastOf_(spare_ + 1, 0) {}

  // Places the points from index first to last, not included, all in the
  // grid's column column.
  void PlaceColumn(const PointStore& points, const AxisScale& y, int column, std::size_t first, std::size_t last);
  // The circles left in the cells, in the order of their points.
  std::vector<Circle> Circles() const;

 private:
  PixelRect area_;
  std::size_t rows_, spare_;
  std::vector<std::size_t> lastOf_;
};

void Grid::PlaceColumn(const PointStore& points, const AxisScale& scale, int column, std::size_t first,
                       std::size_t last) {
  // Copies, which the stores into cells cannot change.
  const AxisScale y = scale;
  const std::size_t rows = rows_, spare = spare_, base = static_cast<std::size_t>(column - area_.left) * rows;
  std::size_t* const lastOf = lastOf_.data();
  const int top = area_.top;
  const bool degenerate = y.range().IsDegenerate();
  const double middleRow = y.ToPixel(0), above = top - 1, below = area_.bottom + 1;
  std::size_t index = first;
  points.ForEachRun(first, last, [&](const PointRun& run) {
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
  circles.reserve(spare_ - static_cast<std::size_t>(std::count(lastOf_.begin(), lastOf_.end() - 1, 0)));
  for (std::size_t cell = 0; cell < spare_; cell += rows_) {
    const std::size_t sorted = circles.size();
    for (std::size_t row = 0; row < rows_; ++row) {
      if (lastOf_[cell + row] == 0) continue;
      const PixelPoint centre{area_.left + static_cast<int>(cell / rows_), area_.top + static_cast<int>(row)};
      circles.push_back({lastOf_[cell + row] - 1, centre});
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
