#pragma once
// A list of values kept as runs of equal neighbours: a million points of one
// colour and no label cost one run each. Offsets are positions in the list;
// inserting at an offset moves everything from there one place on.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pairstat::chart {

template <typename Value>
class RunList {
 public:
  struct Run {
    std::uint32_t start;  // the offset of the run's first element
    Value value;
  };

  const std::vector<Run>& runs() const { return runs_; }
  const Value& at(std::uint32_t offset) const { return runs_[RunIndex(offset)].value; }

  // Inserts value at offset, 0 <= offset <= size, where size is the list's
  // length before the insertion.
  void Insert(std::uint32_t offset, const Value& value, std::uint32_t size) {
    if (size == 0) {
      runs_.assign(1, Run{0, value});
      return;
    }
    const std::size_t holding = offset < size ? RunIndex(offset) : runs_.size();
    if (offset > 0) {
      const std::size_t before = RunIndex(offset - 1);
      if (runs_[before].value == value) return ShiftFrom(before + 1);
    }
    if (holding < runs_.size() && runs_[holding].start == offset && runs_[holding].value == value)
      return ShiftFrom(holding + 1);
    if (holding < runs_.size() && runs_[holding].start < offset) {
      const Value old = runs_[holding].value;
      runs_.insert(RunAt(holding + 1), {Run{offset, value}, Run{offset + 1, old}});
      return ShiftFrom(holding + 3);
    }
    runs_.insert(RunAt(holding), Run{offset, value});
    ShiftFrom(holding + 1);
  }

  // Moves the elements from offset on (0 < offset < size) into a new list,
  // counted from 0.
  RunList SplitAt(std::uint32_t offset) {
    const std::size_t holding = RunIndex(offset);
    RunList tail;
    tail.runs_.push_back({0, runs_[holding].value});
    for (std::size_t i = holding + 1; i < runs_.size(); ++i)
      tail.runs_.push_back({runs_[i].start - offset, runs_[i].value});
    runs_.erase(RunAt(runs_[holding].start < offset ? holding + 1 : holding), runs_.end());
    runs_.shrink_to_fit();
    return tail;
  }

  std::size_t MemoryBytes() const { return runs_.capacity() * sizeof(Run); }

  // What a list of size elements must be: runs that cover it, their starts
  // strictly ascending from 0, each run's value different from its
  // neighbour's. Returns the first that fails, or nullptr.
  const char* BrokenInvariant(std::uint32_t size) const {
    if (runs_.empty() || runs_[0].start != 0) return "the first run does not start at 0";
    for (std::size_t i = 1; i < runs_.size(); ++i) {
      if (runs_[i].start <= runs_[i - 1].start) return "a run is empty";
      if (runs_[i].value == runs_[i - 1].value) return "two neighbouring runs have one value";
    }
    if (runs_.back().start >= size) return "the last run is empty";
    return nullptr;
  }

  // The index of the run that holds offset.
  std::size_t RunIndex(std::uint32_t offset) const {
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), offset,
                                        [](std::uint32_t o, const Run& run) { return o < run.start; });
    return static_cast<std::size_t>(after - runs_.begin()) - 1;
  }

 private:
  // The store's tests break one invariant at a time and see it named.
  friend class PointStoreBreaker;

  typename std::vector<Run>::iterator RunAt(std::size_t index) { return runs_.begin() + static_cast<std::ptrdiff_t>(index); }
  void ShiftFrom(std::size_t first) {
    for (std::size_t i = first; i < runs_.size(); ++i) ++runs_[i].start;
  }

  std::vector<Run> runs_;
};

}  // namespace pairstat::chart
