#pragma once
// The points of one series: four index-aligned lists (x, y, colour, label),
// kept sorted by ascending x. Points live in blocks of at most kBlockSize, so
// an insertion in the middle moves a few kilobytes however many points there
// are; colours and labels are runs, so a point costs little more than its two
// doubles. A tree of the blocks' sizes turns a block into the index of its
// first point and back in O(log N); it is unrolled and rolled up again, in
// O(blocks), whenever a full block splits. Each block knows its smallest and
// largest y, so a drawing can take a block in one column whole.
//
// What holds after every insertion, and Verify() checks:
// - x ascending over all the points, unless a NaN x is held;
// - no block empty, none above kBlockSize points, its points within its
//   storage, and no more than 2 * kGrowth points of room in it;
// - each block's last x in lastX_, every kPivotStride-th x in its pivots;
// - the tree of sizes the sums of the blocks' sizes it stands for;
// - each block's extent its smallest and largest y (all doubles when one
//   of its y is a NaN);
// - each block's colour and label runs cover its points, their starts
//   strictly ascending from 0 and neighbouring runs different; each label
//   stored once, a run of one point;
// - the cached size, extent in y, uniform colour and NaN mark those of the
//   points.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/run_list.h"
#include "chart/tcolor.h"

// Under AddressSanitizer the store lets no read past a point go unseen: the
// room a block keeps around its points is poisoned, and each run is handed
// to its visitor in an allocation of its own, so that a visitor reading one
// point past the run's end (or before its start) fails there instead of
// drawing a neighbour's point or stale room. The other builds keep the
// layout and speed of the plain store.
#if defined(__SANITIZE_ADDRESS__)
#define PAIRSTAT_POINTS_FENCED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAIRSTAT_POINTS_FENCED 1
#endif
#endif
#ifndef PAIRSTAT_POINTS_FENCED
#define PAIRSTAT_POINTS_FENCED 0
#endif

namespace pairstat::chart {

struct Point {
  double x, y;
};

// Consecutive points of one colour, all in one block.
struct PointRun {
  const Point* points;
  std::uint32_t count;
  TColor colour;
  // The smallest and largest y of the run's block (-infinity and infinity
  // when one of its y is a NaN): bounds of the run's y, and its extent when
  // the run is the whole block.
  double minY, maxY;
  bool wholeBlock;
};

class PointStore {
 public:
  // Inserts after every point whose x is less than or equal to x, as walking
  // back from the end would, and returns the new point's index.
  std::size_t InsertAscending(double x, double y, TColor colour, std::string_view label);

  std::size_t size() const { return size_; }
  Point PointAt(std::size_t index) const;
  TColor ColourAt(std::size_t index) const;
  std::string LabelAt(std::size_t index) const;  // "" for no label
  // The x of the first and of the last point (size() > 0): the smallest
  // and the largest while InOrder().
  double MinX() const { return blocks_.front()->points[0].x; }
  double MaxX() const { return lastX_.back(); }
  double MinY() const { return minY_; }
  double MaxY() const { return maxY_; }
  // The colour of every point when all have the same one.
  std::optional<TColor> UniformColour() const { return uniformColour_; }
  std::size_t MemoryBytes() const;

  // Whether the points are sorted by x, which searches by x need: a NaN x,
  // which compares false with everything, breaks the order for good.
  bool InOrder() const { return !hasNaNX_; }

  // The index of the first point whose x satisfies reached, for a test that
  // fails up to some x and holds from there on; size() when it never holds.
  template <typename Reached>
  std::size_t FirstIndexWhere(Reached reached) const;

  // Calls visit(PointRun) for the points from index first up to last, not
  // included, in index order.
  template <typename Visit>
  void ForEachRun(std::size_t first, std::size_t last, Visit visit) const;

  // Walks the whole store and checks every invariant listed above; returns
  // the first that fails, in words, or "" when all hold.
  std::string Verify() const;
  // The store's tests break one invariant at a time and see Verify() name it.
  friend class PointStoreBreaker;

  // Calls visit(x, y, colour) for every point in index order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    ForEachRun(0, size_, [&](const PointRun& run) {
      for (std::uint32_t i = 0; i < run.count; ++i) visit(run.points[i].x, run.points[i].y, run.colour);
    });
  }

 private:
  static constexpr std::uint32_t kBlockSize = 1024;
  // Blocks grow by a little at a time, so the room they hold in reserve
  // stays a small part of their points.
  static constexpr std::uint32_t kGrowth = 32;
  // How many blocks ahead a walk over them asks for their memory: far
  // enough that a walk taking blocks whole, a few nanoseconds each, still
  // finds them fetched.
  static constexpr std::size_t kFetchAhead = 16;
  // Every kPivotStride-th x of a block is kept in its description, so that
  // the search for a new point's place reads one stretch of its points.
  static constexpr std::uint32_t kPivotStride = 128;

  struct Block {
    // The points lie in storage from front on, with room before and after
    // them: an insertion moves the points on its shorter side. The storage
    // holds capacity points.
    std::unique_ptr<Point[]> storage;
    Point* points = nullptr;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
    std::uint32_t front = 0;
    std::array<double, kBlockSize / kPivotStride> pivots;  // pivots[k]: the x of point k * kPivotStride
    RunList<TColor> colours;
    RunList<std::uint32_t> labels;  // 0: no label, else 1 + index into labels_
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
  };

  // The block and offset where x goes.
  std::pair<std::size_t, std::uint32_t> FindPlace(double x) const;
  // capacity and one growth more, up to kBlockSize.
  static std::uint32_t Grown(std::uint32_t capacity);
  // Moves the points into new storage of capacity, from front on.
  static void Reallocate(Block& block, std::uint32_t capacity, std::uint32_t front);
  // Poisons the block's room around its points (PAIRSTAT_POINTS_FENCED), or
  // lets all of its storage be written while points move into the room.
  static void FenceRoom(const Block& block);
  static void OpenRoom(const Block& block);
  // Makes room for a point at offset; true when the points before it are to
  // move one place to the front, false when the ones after it move on.
  static bool MakeRoom(Block& block, std::uint32_t offset);
  std::pair<std::size_t, std::uint32_t> Locate(std::size_t index) const;
  // Moves the points of block from at on (0 < at <= its size) into a new
  // block after it.
  void SplitBlock(std::size_t block, std::uint32_t at);
  static void FindExtent(Block& block);
  // Takes the pivots again from the point at offset on.
  static void TakePivots(Block& block, std::uint32_t offset);
  static void WidenExtent(Block& block, double y);
  // The number of points in the blocks before block.
  std::size_t PointsBefore(std::size_t block) const;
  // A tree of the blocks' sizes from the sizes in its place, and back.
  void RollUpSizeTree();
  void UnrollSizeTree();
  void AppendBlock();

  std::vector<std::unique_ptr<Block>> blocks_;
  // The last x of each block, side by side for the search of a new point's
  // place.
  std::vector<double> lastX_;
  // A Fenwick tree of the blocks' sizes: sizeTree_[i - 1] holds the sum of
  // the sizes of blocks i - (i & -i) to i - 1.
  std::vector<std::size_t> sizeTree_;
  std::vector<std::string> labels_;
  std::size_t size_ = 0;
  // Points are never removed: once two colours are stored, there is no
  // uniform colour again.
  std::optional<TColor> uniformColour_;
  bool hasNaNX_ = false;
  double minY_ = std::numeric_limits<double>::infinity();
  double maxY_ = -std::numeric_limits<double>::infinity();
};

template <typename Reached>
std::size_t PointStore::FirstIndexWhere(Reached reached) const {
  // The first block whose last point satisfies it, then the point within.
  std::size_t low = 0, high = blocks_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (reached(lastX_[middle])) high = middle;
    else low = middle + 1;
  }
  if (low == blocks_.size()) return size_;
  const Block& block = *blocks_[low];
  std::uint32_t first = 0, last = block.size - 1;
  while (first < last) {
    const std::uint32_t middle = first + (last - first) / 2;
    if (reached(block.points[middle].x)) last = middle;
    else first = middle + 1;
  }
  return PointsBefore(low) + first;
}

template <typename Visit>
void PointStore::ForEachRun(std::size_t first, std::size_t last, Visit visit) const {
  if (first >= last) return;
  auto [b, offset] = Locate(first);
  std::size_t left = last - first;
  for (; left > 0; ++b, offset = 0) {
    // Blocks lie apart in memory: the ones ahead are fetched while this one
    // is visited, a block's description first, its points and colours next.
    if (b + 2 * kFetchAhead < blocks_.size()) __builtin_prefetch(blocks_[b + 2 * kFetchAhead].get());
    if (b + kFetchAhead < blocks_.size() && blocks_[b + kFetchAhead]->size > 0) {
      const Block& ahead = *blocks_[b + kFetchAhead];
      __builtin_prefetch(ahead.points);
      __builtin_prefetch(ahead.points + ahead.size - 1);
      __builtin_prefetch(ahead.colours.runs().data());
    }
    const Block& block = *blocks_[b];
    const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::size_t>(block.size, offset + left));
    const auto& runs = block.colours.runs();
    const bool whole = offset == 0 && end == block.size && runs.size() == 1;
    std::size_t r = offset == 0 ? 0 : block.colours.RunIndex(offset);
    for (std::uint32_t from = offset; from < end; ++r) {
      const std::uint32_t to = std::min(end, r + 1 < runs.size() ? runs[r + 1].start : block.size);
#if PAIRSTAT_POINTS_FENCED
      const std::unique_ptr<Point[]> apart = std::make_unique_for_overwrite<Point[]>(to - from);
      std::copy(block.points + from, block.points + to, apart.get());
      visit(PointRun{apart.get(), to - from, runs[r].value, block.minY, block.maxY, whole});
#else
      visit(PointRun{block.points + from, to - from, runs[r].value, block.minY, block.maxY, whole});
#endif
      from = to;
    }
    left -= end - offset;
  }
}

}  // namespace pairstat::chart
