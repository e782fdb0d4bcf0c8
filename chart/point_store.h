#pragma once
// The points of one series: four index-aligned lists (x, y, colour, label),
// kept sorted by ascending x. Points live in blocks of at most kBlockSize, so
// an insertion in the middle moves a few kilobytes however many points there
// are; colours and labels are runs, so a point costs little more than its two
// doubles.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/run_list.h"
#include "chart/tcolor.h"

namespace pairstat::chart {

struct Point {
  double x, y;
};

class PointStore {
 public:
  static constexpr std::uint32_t kBlockSize = 1024;

  // Inserts after every point whose x is less than or equal to x, as walking
  // back from the end would, and returns the new point's index.
  std::size_t InsertAscending(double x, double y, TColor colour, std::string_view label);

  std::size_t size() const { return size_; }
  Point PointAt(std::size_t index) const;
  TColor ColourAt(std::size_t index) const;
  std::string LabelAt(std::size_t index) const;  // "" for no label
  // Smallest and largest x: the first and the last point (size() > 0).
  double MinX() const { return blocks_.front().points[0].x; }
  double MaxX() const { return blocks_.back().points[blocks_.back().size - 1].x; }
  double MinY() const { return minY_; }
  // The colour of every point when all have the same one.
  std::optional<TColor> UniformColour() const;
  double MaxY() const { return maxY_; }
  std::size_t MemoryBytes() const;

  // Calls visit(x, y, colour) for every point in index order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Block& block : blocks_) {
      const auto& runs = block.colours.runs();
      for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::uint32_t end = r + 1 < runs.size() ? runs[r + 1].start : block.size;
        for (std::uint32_t i = runs[r].start; i < end; ++i) visit(block.points[i].x, block.points[i].y, runs[r].value);
      }
    }
  }

 private:
  struct Block {
    std::unique_ptr<Point[]> points;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
    RunList<TColor> colours;
    RunList<std::uint32_t> labels;  // 0: no label, else 1 + index into labels_
  };

  // The block and offset where x goes.
  std::pair<std::size_t, std::uint32_t> FindPlace(double x) const;
  static void Reallocate(Block& block, std::uint32_t capacity);
  void MakeRoom(Block& block);
  std::pair<std::size_t, std::uint32_t> Locate(std::size_t index) const;
  void SplitBlock(std::size_t block);

  std::vector<Block> blocks_;
  std::vector<std::string> labels_;
  std::size_t size_ = 0;
  double minY_ = std::numeric_limits<double>::infinity();
  double maxY_ = -std::numeric_limits<double>::infinity();
};

}  // namespace pairstat::chart
