#include "chart/point_store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <set>

#if PAIRSTAT_POINTS_FENCED
#include <sanitizer/asan_interface.h>
#endif

namespace pairstat::chart {

namespace {

// The number of points among count that have x less than or equal to x, in
// points sorted by x.
std::uint32_t PointsUpTo(const Point* points, std::uint32_t count, double x) {
  return static_cast<std::uint32_t>(
      std::upper_bound(points, points + count, x, [](double value, const Point& p) { return value < p.x; }) - points);
}

}  // namespace

std::uint32_t PointStore::Grown(std::uint32_t capacity) { return std::min(capacity + kGrowth, kBlockSize); }

std::pair<std::size_t, std::uint32_t> PointStore::FindPlace(double x) const {
  // Past a NaN x the points are not sorted and no search finds the place:
  // walk back from the end past every greater x, as the rule says.
  if (hasNaNX_) {
    for (std::size_t b = blocks_.size(); b-- > 0;) {
      const Block& block = *blocks_[b];
      for (std::uint32_t i = block.size; i > 0; --i)
        if (!(block.points[i - 1].x > x)) return {b, i};
    }
    return {0, 0};
  }
  // The first block whose last x is greater than x; the point goes into it,
  // after its points with x less than or equal. Past every block: the end.
  const std::size_t block = static_cast<std::size_t>(std::upper_bound(lastX_.begin(), lastX_.end(), x) - lastX_.begin());
  if (block == blocks_.size()) return {block - 1, blocks_.back()->size};
  // Then the pivots up to x, and the stretch of points after the last.
  const Block& found = *blocks_[block];
  std::uint32_t pivots = 0;
  for (std::uint32_t k = 0; k * kPivotStride < found.size; ++k) pivots += found.pivots[k] <= x ? 1u : 0u;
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
  FenceRoom(block);
}

void PointStore::FenceRoom([[maybe_unused]] const Block& block) {
#if PAIRSTAT_POINTS_FENCED
  Point* const storage = block.storage.get();
  ASAN_UNPOISON_MEMORY_REGION(block.points, block.size * sizeof(Point));
  ASAN_POISON_MEMORY_REGION(storage, block.front * sizeof(Point));
  ASAN_POISON_MEMORY_REGION(block.points + block.size, (block.capacity - block.front - block.size) * sizeof(Point));
#endif
}

void PointStore::OpenRoom([[maybe_unused]] const Block& block) {
#if PAIRSTAT_POINTS_FENCED
  ASAN_UNPOISON_MEMORY_REGION(block.storage.get(), block.capacity * sizeof(Point));
#endif
}

bool PointStore::MakeRoom(Block& block, std::uint32_t offset) {
  if (block.front > 0 && offset < block.size - offset) return true;
  if (block.front + block.size == block.capacity) {
    // Appends keep all the room after the points; other insertions share it
    // out before and after them.
    const std::uint32_t capacity = Grown(block.capacity);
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
  Reallocate(tail, Grown(tail.size), 0);
  if (at < full.size) {
    tail.colours = full.colours.SplitAt(at);
    tail.labels = full.labels.SplitAt(at);
    full.size = at;
    Reallocate(full, Grown(at), 0);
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
  if (std::isnan(y)) {
    block.minY = -std::numeric_limits<double>::infinity();
    block.maxY = std::numeric_limits<double>::infinity();
    return;
  }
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
  const bool frontMoves = MakeRoom(target, offset);
  OpenRoom(target);
  if (frontMoves) {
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
  FenceRoom(target);
  TakePivots(target, offset);
  ++size_;
  if (offset + 1 == target.size) lastX_[block] = x;
  WidenExtent(target, y);
  minY_ = std::min(minY_, y);
  maxY_ = std::max(maxY_, y);
  if (size_ == 1) uniformColour_ = colour;
  else if (uniformColour_ != colour) uniformColour_.reset();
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

namespace {

// Two doubles with the same bits: a NaN is itself, 0 and -0 differ.
bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

std::string Broken(const std::string& what, std::size_t block) { return what + " (block " + std::to_string(block) + ")"; }

}  // namespace

std::string PointStore::Verify() const {
  if (lastX_.size() != blocks_.size() || sizeTree_.size() != blocks_.size())
    return "the last x or the tree of sizes does not have one entry per block";
  std::size_t points = 0, labelled = 0;
  bool nanX = false;
  double minY = std::numeric_limits<double>::infinity(), maxY = -minY;
  std::set<TColor> colours;
  std::set<std::uint32_t> labels;
  const Point* previous = nullptr;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    const Block& block = *blocks_[b];
    if (block.size == 0) return Broken("an empty block", b);
    if (block.size > kBlockSize || block.capacity > kBlockSize) return Broken("a block above its largest size", b);
    if (block.points != block.storage.get() + block.front || block.front + block.size > block.capacity)
      return Broken("points outside their block's storage", b);
    if (block.capacity - block.size > 2 * kGrowth) return Broken("more room in a block than two growths", b);
    if (!Same(lastX_[b], block.points[block.size - 1].x)) return Broken("a last x that is not the block's", b);
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (std::uint32_t i = 0; i < block.size; ++i) {
      const Point& point = block.points[i];
      nanX = nanX || std::isnan(point.x);
      if (!hasNaNX_ && previous != nullptr && !(previous->x <= point.x)) return Broken("x out of order", b);
      previous = &point;
      if (i % kPivotStride == 0 && !Same(block.pivots[i / kPivotStride], point.x)) return Broken("a pivot out of date", b);
      if (std::isnan(point.y)) {
        low = -std::numeric_limits<double>::infinity(), high = std::numeric_limits<double>::infinity();
      } else {
        low = std::min(low, point.y), high = std::max(high, point.y);
        minY = std::min(minY, point.y), maxY = std::max(maxY, point.y);
      }
    }
    if (block.minY != low || block.maxY != high) return Broken("a block's extent that is not its points'", b);
    if (const char* broken = block.colours.BrokenInvariant(block.size)) return Broken(std::string("colours: ") + broken, b);
    if (const char* broken = block.labels.BrokenInvariant(block.size)) return Broken(std::string("labels: ") + broken, b);
    const auto& colourRuns = block.colours.runs();
    for (const auto& run : colourRuns) colours.insert(run.value);
    const auto& labelRuns = block.labels.runs();
    for (std::size_t r = 0; r < labelRuns.size(); ++r) {
      if (labelRuns[r].value == 0) continue;
      const std::uint32_t end = r + 1 < labelRuns.size() ? labelRuns[r + 1].start : block.size;
      if (end - labelRuns[r].start != 1) return Broken("a label held by more than one point", b);
      if (labelRuns[r].value > labels_.size() || !labels.insert(labelRuns[r].value).second)
        return Broken("a label index out of the labels or used twice", b);
      ++labelled;
    }
    // The tree: node i holds the sizes of blocks i - (i & -i) to i - 1.
    const std::size_t node = b + 1;
    std::size_t sum = 0;
    for (std::size_t k = node - (node & -node); k < node; ++k) sum += blocks_[k]->size;
    if (sizeTree_[b] != sum) return Broken("a node of the tree of sizes that is not its blocks' sum", b);
    points += block.size;
  }
  if (points != size_) return "a size that is not the blocks' sum";
  if (labelled != labels_.size()) return "a stored label that no point holds";
  if (nanX != hasNaNX_) return "a NaN mark that is not the points'";
  if (minY != minY_ || maxY != maxY_) return "an extent in y that is not the points'";
  const std::optional<TColor> uniform = colours.size() == 1 ? std::optional(*colours.begin()) : std::nullopt;
  if (uniform != uniformColour_) return "a uniform colour that is not the points'";
  return "";
}

}  // namespace pairstat::chart
