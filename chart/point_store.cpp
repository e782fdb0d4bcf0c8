#include "chart/point_store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace pairstat::chart {

namespace {

// Blocks grow by a little at a time, so the room they hold in reserve stays
// a small part of their points.
constexpr std::uint32_t kGrowth = 32;

// The number of points among count that have x less than or equal to x, in
// points sorted by x.
std::uint32_t PointsUpTo(const Point* points, std::uint32_t count, double x) {
  return static_cast<std::uint32_t>(
      std::upper_bound(points, points + count, x, [](double value, const Point& p) { return value < p.x; }) - points);
}

}  // namespace

std::pair<std::size_t, std::uint32_t> PointStore::FindPlace(double x) const {
  // The first block whose last x is greater than x; the point goes into it,
  // after its points with x less than or equal. Past every block: the end.
  const std::size_t block = static_cast<std::size_t>(std::upper_bound(lastX_.begin(), lastX_.end(), x) - lastX_.begin());
  if (block == blocks_.size()) return {block - 1, blocks_.back()->size};
  // Then the pivots up to x, and the stretch of points after the last.
  const Block& found = *blocks_[block];
  std::uint32_t pivots = 0;
  for (std::uint32_t k = 0; k * kPivotStride < found.size; ++k) pivots += found.pivots[k] <= x ? 1 : 0;
  // Before every point of the block is the end of the one before, where
  // the point moves no other.
  if (pivots == 0) return block > 0 ? std::pair{block - 1, blocks_[block - 1]->size} : std::pair{block, 0u};
  const std::uint32_t from = (pivots - 1) * kPivotStride;
  return {block, from + PointsUpTo(found.points + from, std::min(kPivotStride, found.size - from), x)};
}

void PointStore::Reallocate(Block& block, std::uint32_t capacity, std::uint32_t front) {
  auto storage = std::make_unique_for_overwrite<Point[]>(capacity);
  if (block.size > 0) std::memcpy(storage.get() + front, block.points, block.size * sizeof(Point));
  block.storage = std::move(storage);
  block.points = block.storage.get() + front;
  block.capacity = capacity;
  block.front = front;
}

bool PointStore::MakeRoom(Block& block, std::uint32_t offset) {
  if (block.front > 0 && offset < block.size - offset) return true;
  if (block.front + block.size == block.capacity) {
    // Appends keep all the room after the points; other insertions share it
    // out before and after them.
    const std::uint32_t capacity = std::min(block.capacity + kGrowth, kBlockSize);
    Reallocate(block, capacity, offset == block.size ? 0 : (capacity - block.size) / 2);
  }
  return false;
}

void PointStore::SplitBlock(std::size_t index, std::uint32_t at) {
  Block& full = *blocks_[index];
  auto made = std::make_unique<Block>();
  Block& tail = *made;
  tail.points = full.points + at;
  tail.size = full.size - at;
  Reallocate(tail, tail.size + kGrowth, 0);
  if (at < full.size) {
    tail.colours = full.colours.SplitAt(at);
    tail.labels = full.labels.SplitAt(at);
    full.size = at;
    Reallocate(full, at + kGrowth, 0);
  }
  FindExtent(full);
  FindExtent(tail);
  TakePivots(full, 0);
  TakePivots(tail, 0);
  lastX_[index] = full.points[full.size - 1].x;
  // An empty tail takes its last x from the point put into it next.
  const double tailLastX = tail.size > 0 ? tail.points[tail.size - 1].x : -std::numeric_limits<double>::infinity();
  lastX_.insert(lastX_.begin() + static_cast<long>(index) + 1, tailLastX);
  blocks_.insert(blocks_.begin() + static_cast<long>(index) + 1, std::move(made));
  // The tree unrolled into the blocks' sizes, the two halves put in, and the
  // tree rolled up again, all within its own array.
  UnrollSizeTree();
  sizeTree_[index] = full.size;
  sizeTree_.insert(sizeTree_.begin() + static_cast<long>(index) + 1, tail.size);
  RollUpSizeTree();
}

void PointStore::TakePivots(Block& block, std::uint32_t offset) {
  for (std::uint32_t k = (offset + kPivotStride - 1) / kPivotStride; k * kPivotStride < block.size; ++k)
    block.pivots[k] = block.points[k * kPivotStride].x;
}

void PointStore::FindExtent(Block& block) {
  block.minY = std::numeric_limits<double>::infinity();
  block.maxY = -block.minY;
  for (std::uint32_t i = 0; i < block.size; ++i) WidenExtent(block, block.points[i].y);
}

void PointStore::WidenExtent(Block& block, double y) {
  // A NaN has no place among the others: the extent becomes all doubles.
  if (std::isnan(y)) y = -std::numeric_limits<double>::infinity(), block.maxY = -y;
  block.minY = std::min(block.minY, y);
  block.maxY = std::max(block.maxY, y);
}

void PointStore::RollUpSizeTree() {
  for (std::size_t i = 1; i <= sizeTree_.size(); ++i) {
    const std::size_t parent = i + (i & -i);
    if (parent <= sizeTree_.size()) sizeTree_[parent - 1] += sizeTree_[i - 1];
  }
}

void PointStore::UnrollSizeTree() {
  // The rolling up backwards: a node is whole when it leaves its parent.
  for (std::size_t i = sizeTree_.size(); i >= 1; --i) {
    const std::size_t parent = i + (i & -i);
    if (parent <= sizeTree_.size()) sizeTree_[parent - 1] -= sizeTree_[i - 1];
  }
}

std::size_t PointStore::PointsBefore(std::size_t block) const {
  std::size_t points = 0;
  for (std::size_t i = block; i > 0; i -= i & -i) points += sizeTree_[i - 1];
  return points;
}

void PointStore::AppendBlock() {
  // The new, empty block's node covers the blocks just before it.
  const std::size_t i = blocks_.size() + 1;
  sizeTree_.push_back(PointsBefore(i - 1) - PointsBefore(i - (i & -i)));
  blocks_.push_back(std::make_unique<Block>());
  lastX_.push_back(-std::numeric_limits<double>::infinity());
}

std::size_t PointStore::InsertAscending(double x, double y, TColor colour, std::string_view label) {
  if (blocks_.empty()) AppendBlock();
  auto [block, offset] = size_ == 0 ? std::pair<std::size_t, std::uint32_t>{0, 0} : FindPlace(x);

  if (blocks_[block]->size == kBlockSize) {
    // A point at the end of a run of equal x, or of the block, splits it
    // there: the run's next points then go on the end of the first part
    // without moving any. Other points split it in the middle. Split at its
    // end, the last block leaves the tree to grow in O(log N).
    const Point* points = blocks_[block]->points;
    const bool endsRun = offset == kBlockSize || (offset > 0 && points[offset - 1].x == x);
    const std::uint32_t at = endsRun ? offset : kBlockSize / 2;
    if (at == kBlockSize && block + 1 == blocks_.size()) AppendBlock();
    else SplitBlock(block, at);
    if (offset > at || (offset == at && at == kBlockSize)) ++block, offset -= at;
  }

  Block& target = *blocks_[block];
  if (MakeRoom(target, offset)) {
    std::memmove(target.points - 1, target.points, offset * sizeof(Point));
    --target.points;
    --target.front;
  } else {
    std::memmove(target.points + offset + 1, target.points + offset, (target.size - offset) * sizeof(Point));
  }
  target.points[offset] = {x, y};
  target.colours.Insert(offset, colour, target.size);
  std::uint32_t labelIndex = 0;
  if (!label.empty()) {
    labels_.emplace_back(label);
    labelIndex = static_cast<std::uint32_t>(labels_.size());
  }
  target.labels.Insert(offset, labelIndex, target.size);
  ++target.size;
  TakePivots(target, offset);
  ++size_;
  if (offset + 1 == target.size) lastX_[block] = x;
  WidenExtent(target, y);
  minY_ = std::min(minY_, y);
  maxY_ = std::max(maxY_, y);
  if (size_ == 1) firstColour_ = colour;
  mixedColours_ = mixedColours_ || colour != firstColour_;
  hasNaNX_ = hasNaNX_ || std::isnan(x);
  for (std::size_t i = block + 1; i <= sizeTree_.size(); i += i & -i) ++sizeTree_[i - 1];
  return PointsBefore(block) + offset;
}

std::pair<std::size_t, std::uint32_t> PointStore::Locate(std::size_t index) const {
  // Down the tree: the largest run of whole blocks that ends before index.
  std::size_t block = 0;
  std::size_t step = std::size_t{1} << (std::bit_width(sizeTree_.size()) - 1);
  for (; step > 0; step >>= 1) {
    if (block + step <= sizeTree_.size() && sizeTree_[block + step - 1] <= index) {
      block += step;
      index -= sizeTree_[block - 1];
    }
  }
  return {block, static_cast<std::uint32_t>(index)};
}

Point PointStore::PointAt(std::size_t index) const {
  const auto [block, offset] = Locate(index);
  return blocks_[block]->points[offset];
}

TColor PointStore::ColourAt(std::size_t index) const {
  const auto [block, offset] = Locate(index);
  return blocks_[block]->colours.at(offset);
}

std::string PointStore::LabelAt(std::size_t index) const {
  const auto [block, offset] = Locate(index);
  const std::uint32_t label = blocks_[block]->labels.at(offset);
  return label == 0 ? std::string() : labels_[label - 1];
}

std::size_t PointStore::MemoryBytes() const {
  std::size_t bytes = blocks_.capacity() * sizeof(blocks_[0]) + lastX_.capacity() * sizeof(double) +
                      sizeTree_.capacity() * sizeof(std::size_t);
  for (const auto& block : blocks_)
    bytes += sizeof(Block) + block->capacity * sizeof(Point) + block->colours.MemoryBytes() + block->labels.MemoryBytes();
  for (const std::string& label : labels_) bytes += sizeof(std::string) + label.capacity();
  return bytes;
}

}  // namespace pairstat::chart
