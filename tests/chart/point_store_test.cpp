/*
 * Checks the point store by running it beside a plain vector kept by the insertion rule written
 * out literally. Inserted() puts a point into both, compares the two indexes and asks Verify() for
 * a broken invariant, so the first wrong step is the one reported; ExpectSameLists() compares the
 * contents afterwards. As these tests lean on Verify(), one of them damages a sound store one
 * change at a time and demands the exact text for it.
 */
#include "chart/point_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pairstat::chart {

// Breaks one invariant of a store at a time, reaching into it.
class PointStoreBreaker {
 public:
  struct Break {
    std::function<void(PointStore&)> apply;
    std::string named;  // what Verify() says, "" for a change that breaks nothing
  };
  static std::vector<Break> Breaks();
};

namespace {

// A store of three blocks (1024, 1024 and 452 points) with runs of two
// colours, equal x and a few labels.
PointStore ThreeBlocks() {
  PointStore store;
  // x never falls, so each point is appended. The 25 labels fall as 11, 10 and 4 into the three
  // blocks, and the breaks below count on that total: label index 25 is the last in use and 26 is
  // one too many.
  for (int i = 0; i < 2500; ++i)
    store.InsertAscending(i / 2, i % 37, i % 500 < 250 ? clRed : clBlue, i % 100 == 0 ? std::string("p").append(std::to_string(i)) : "");
  return store;
}

// Red for all points but the last, which gets the colour last. Each k goes to the end of the list
// so far, so two different colours make two runs, the second starting at count - 1.
RunList<TColor> Colours(std::uint32_t count, TColor last) {
  RunList<TColor> list;
  for (std::uint32_t k = 0; k < count; ++k) list.Insert(k, k + 1 < count ? clRed : last, k);
  return list;
}

// Labels 0 (none) but for the first points, which hold first.
RunList<std::uint32_t> Labels(std::uint32_t count, std::initializer_list<std::uint32_t> first) {
  RunList<std::uint32_t> list;
  std::uint32_t k = 0;
  for (const std::uint32_t label : first) list.Insert(k, label, k), ++k;
  for (; k < count; ++k) list.Insert(k, 0, k);
  return list;
}

}  // namespace

std::vector<PointStoreBreaker::Break> PointStoreBreaker::Breaks() {
  const auto block = [](PointStore& s, std::size_t b) -> PointStore::Block& { return *s.blocks_[b]; };
  // The texts are compared whole, block number included, so a change must leave intact whatever
  // Verify() looks at earlier. Some pairs mark a limit from both sides: room of two growths passes
  // and one more fails; a last colour run starting at kBlockSize - 1 holds one point, one starting
  // at kBlockSize holds none. Raising lastX_[1] from 1023 to 1023.5 stays below block 2's first x,
  // 1024. Block 1's first x of -1, under block 0's last x of 511, takes pivots[0] along so that
  // the order is what is wrong.
  return {
      {[](PointStore& s) { s.lastX_.push_back(1e9); }, "the last x or the tree of sizes does not have one entry per block"},
      {[](PointStore& s) { s.sizeTree_.pop_back(); }, "the last x or the tree of sizes does not have one entry per block"},
      {[](PointStore& s) {
         // The last x and the tree get an entry too, so there is still one per block and the empty
         // block itself is what gets named; repeating block 0's last x keeps that list ascending.
         s.blocks_.insert(s.blocks_.begin() + 1, std::make_unique<PointStore::Block>());
         s.lastX_.insert(s.lastX_.begin() + 1, s.lastX_[0]);
         s.sizeTree_.insert(s.sizeTree_.begin() + 1, 0);
       },
       "an empty block (block 1)"},
      {[&](PointStore& s) { block(s, 2).capacity = PointStore::kBlockSize + 1; }, "a block above its largest size (block 2)"},
      {[&](PointStore& s) { ++block(s, 2).points; }, "points outside their block's storage (block 2)"},
      {[&](PointStore& s) {
         // Here front and points agree, unlike in the break before, but front + size is capacity +
         // 1, so the last point lies one place past the room.
         PointStore::Block& b = block(s, 2);
         b.front = b.capacity - b.size + 1;
         b.points = b.storage.get() + b.front;
       },
       "points outside their block's storage (block 2)"},
      {[&](PointStore& s) { block(s, 2).capacity = block(s, 2).size + 2 * PointStore::kGrowth + 1; },
       "more room in a block than two growths (block 2)"},
      {[&](PointStore& s) { block(s, 2).capacity = block(s, 2).size + 2 * PointStore::kGrowth; }, ""},
      {[](PointStore& s) { s.lastX_[1] += 0.5; }, "a last x that is not the block's (block 1)"},
      {[&](PointStore& s) { block(s, 1).points[10].x = -1; }, "x out of order (block 1)"},
      {[&](PointStore& s) { block(s, 1).points[0].x = -1, block(s, 1).pivots[0] = -1; }, "x out of order (block 1)"},
      {[&](PointStore& s) { block(s, 0).pivots[3] += 1; }, "a pivot out of date (block 0)"},
      {[&](PointStore& s) { block(s, 0).maxY += 1; }, "a block's extent that is not its points' (block 0)"},
      {[&](PointStore& s) { block(s, 0).minY -= 1; }, "a block's extent that is not its points' (block 0)"},
      {[&](PointStore& s) { block(s, 0).colours = RunList<TColor>(); }, "colours: the first run does not start at 0 (block 0)"},
      {[&](PointStore& s) { block(s, 0).colours = Colours(PointStore::kBlockSize + 1, clBlue); },
       "colours: the last run is empty (block 0)"},
      {[&](PointStore& s) { block(s, 0).colours = Colours(PointStore::kBlockSize, clBlue); }, ""},
      {[&](PointStore& s) { block(s, 0).colours.runs_ = {{0, clRed}, {0, clBlue}}; }, "colours: a run is empty (block 0)"},
      {[&](PointStore& s) { block(s, 0).colours.runs_ = {{0, clRed}, {7, clBlue}, {7, clRed}}; },
       "colours: a run is empty (block 0)"},
      {[&](PointStore& s) { block(s, 0).colours.runs_ = {{0, clRed}, {5, clRed}}; },
       "colours: two neighbouring runs have one value (block 0)"},
      {[&](PointStore& s) { block(s, 0).colours.runs_ = {{0, clRed}, {5, clBlue}, {9, clBlue}}; },
       "colours: two neighbouring runs have one value (block 0)"},
      {[&](PointStore& s) { block(s, 2).labels = Labels(block(s, 2).size, {25, 25}); },
       "a label held by more than one point (block 2)"},
      {[&](PointStore& s) { block(s, 2).labels = Labels(block(s, 2).size, {26}); },
       "a label index out of the labels or used twice (block 2)"},
      {[&](PointStore& s) { block(s, 1).labels = block(s, 0).labels; },
       "a label index out of the labels or used twice (block 1)"},
      {[](PointStore& s) { s.sizeTree_[1] += 1; }, "a node of the tree of sizes that is not its blocks' sum (block 1)"},
      {[](PointStore& s) { s.sizeTree_[2] -= 1; }, "a node of the tree of sizes that is not its blocks' sum (block 2)"},
      {[](PointStore& s) { s.size_ += 1; }, "a size that is not the blocks' sum"},
      {[](PointStore& s) { s.labels_.push_back("unheld"); }, "a stored label that no point holds"},
      {[](PointStore& s) { s.hasNaNX_ = true; }, "a NaN mark that is not the points'"},
      {[](PointStore& s) { s.maxY_ += 1; }, "an extent in y that is not the points'"},
      {[](PointStore& s) { s.minY_ -= 1; }, "an extent in y that is not the points'"},
      {[](PointStore& s) { s.uniformColour_ = clRed; }, "a uniform colour that is not the points'"},
  };
}

namespace {

// Verify() names each broken invariant, and only a broken one.
TEST(PointStore, VerifyNamesEachBrokenInvariant) {
  // Without a sound store to start from, the texts below would prove nothing.
  ASSERT_EQ(ThreeBlocks().Verify(), "");
  const std::vector<PointStoreBreaker::Break> breaks = PointStoreBreaker::Breaks();
  for (std::size_t i = 0; i < breaks.size(); ++i) {
    PointStore store = ThreeBlocks();
    breaks[i].apply(store);
    EXPECT_EQ(store.Verify(), breaks[i].named) << "break " << i;
  }
}

struct Stored {
  double x, y;
  TColor colour;
  std::string label;
  bool operator==(const Stored&) const = default;
};

// The rule as written: append when the last x is not greater, else walk
// back from the end past every greater x.
std::size_t InsertByWalkingBack(std::vector<Stored>& list, const Stored& point) {
  // Only a strictly greater x is passed, so a point lands behind its equals: 1 put into 1, 2, 2
  // stops at the first 1 and gets index 1. A comparison with NaN is false, which ends the walk at
  // once.
  std::size_t index = list.size();
  while (index > 0 && list[index - 1].x > point.x) --index;
  list.insert(list.begin() + static_cast<long>(index), point);
  return index;
}

// Inserts point into both; the store must give the plain list's index and
// hold its invariants after the change.
::testing::AssertionResult Inserted(PointStore& store, std::vector<Stored>& list, const Stored& point,
                                    std::size_t* index = nullptr) {
  const std::size_t stored = store.InsertAscending(point.x, point.y, point.colour, point.label);
  const std::size_t plain = InsertByWalkingBack(list, point);
  if (index != nullptr) *index = stored;
  // After a mismatch the two lists no longer correspond, so callers wrap this in ASSERT_TRUE and
  // stop there.
  if (stored != plain) return ::testing::AssertionFailure() << "index " << stored << ", walking back " << plain;
  if (const std::string broken = store.Verify(); !broken.empty())
    return ::testing::AssertionFailure() << "after an insertion at " << stored << ": " << broken;
  return ::testing::AssertionSuccess();
}

void ExpectSameLists(const PointStore& store, const std::vector<Stored>& expected) {
  // ASSERT leaves this function on a mismatch, before the loops below index one list by the
  // other's length.
  ASSERT_EQ(store.size(), expected.size());
  std::size_t i = 0;
  store.ForEach([&](double x, double y, TColor colour) {
    // Skipped only when both are NaN; a NaN against a number still fails.
    if (!std::isnan(x) || !std::isnan(expected[i].x)) {  // a NaN equals no x
      EXPECT_EQ(x, expected[i].x) << i;
    }
    EXPECT_EQ(y, expected[i].y) << i;
    EXPECT_EQ(colour, expected[i].colour) << i;
    ++i;
  });
  // ForEach() passes no label, so labels are compared only here, at 300 places or fewer in a long
  // list: 12000 points give a step of 41, fewer than 300 points a step of 1.
  for (std::size_t k = 0; k < expected.size(); k += 1 + expected.size() / 300) {
    EXPECT_EQ(store.ColourAt(k), expected[k].colour) << k;
    EXPECT_EQ(store.LabelAt(k), expected[k].label) << k;
  }
}

TEST(PointStore, EqualXKeepTheirOrderOfAddition) {
  PointStore store;
  std::vector<Stored> expected;
  const Stored points[] = {{2, 1, clRed, ""}, {1, 2, clRed, ""}, {2, 3, clBlue, "b"}, {2, 4, clRed, ""},
                           {0, 5, clRed, ""}, {3, 6, clRed, ""}, {1, 7, clGreen, "g"}};
  // When the second x of 1 arrives the list reads 0, 1, 2, 2, 2, 3, so it goes behind the first 1,
  // to index 2.
  const std::size_t indexes[] = {0, 0, 2, 3, 0, 5, 2};
  for (std::size_t i = 0; i < std::size(points); ++i) {
    const Stored& p = points[i];
    std::size_t index = 0;
    ASSERT_TRUE(Inserted(store, expected, p, &index)) << i;
    EXPECT_EQ(index, indexes[i]) << i;
  }
  ExpectSameLists(store, expected);
  EXPECT_EQ(store.MinY(), 1);
  EXPECT_EQ(store.MaxY(), 7);
}

// A NaN x compares false with everything, so it is appended, and a later
// point walks back no further than it; the store stays sound and says that
// it is out of order.
TEST(PointStore, ANaNXIsAppendedAndStopsTheWalkBack) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  PointStore store;
  std::vector<Stored> expected;
  const Stored points[] = {{1, 1, clRed, ""}, {2, 2, clRed, ""}, {nan, 3, clBlue, "n"}, {0.5, 4, clRed, ""},
                           {3, 5, clRed, ""}, {0, 6, clRed, ""}};
  // The last point, x 0, passes 3 and 0.5 and stops at the NaN in place 2, so it gets index 3
  // although the 1 and 2 before the NaN are greater.
  const std::size_t indexes[] = {0, 1, 2, 3, 4, 3};
  for (std::size_t i = 0; i < std::size(points); ++i) {
    std::size_t index = 0;
    ASSERT_TRUE(Inserted(store, expected, points[i], &index)) << i;
    EXPECT_EQ(index, indexes[i]) << i;
    EXPECT_EQ(store.InOrder(), i < 2) << i;
  }
  EXPECT_TRUE(std::isnan(store.PointAt(2).x));
  EXPECT_EQ(store.LabelAt(2), "n");
}

// Long random runs across many blocks: the same indexes and the same lists
// as the rule written plainly, whatever mix of appends and insertions.
TEST(PointStore, AgreesWithWalkingBackOverManyBlocks) {
  std::mt19937 random(3);
  for (int shape = 0; shape < 4; ++shape) {
    PointStore store;
    std::vector<Stored> expected;
    for (int i = 0; i < 12000; ++i) {
      double x = shape == 0 ? static_cast<double>(random() % 50)           // many equal x
                 : shape == 1 ? i + static_cast<double>(random() % 5) - 2   // nearly ascending
                              : std::uniform_real_distribution<double>(-1e6, 1e6)(random);
      // The 700 points before it are in order; every later one settles behind the NaN, sorted
      // among those that came after it.
      if (shape == 3 && i == 700) x = std::numeric_limits<double>::quiet_NaN();  // the order ends here
      const TColor colour = random() % 7 == 0 ? clBlue : clRed;
      const std::string label = random() % 97 == 0 ? 'p' + std::to_string(i) : "";
      // y is the order of addition, so two points of equal x that changed places would show.
      const Stored point{x, static_cast<double>(i), colour, label};
      ASSERT_TRUE(Inserted(store, expected, point)) << i;
    }
    ExpectSameLists(store, expected);
  }
}

// Ranges of indexes by x, and runs over any range: the same points as the
// plain list, each whole block with its true smallest and largest y.
TEST(PointStore, RangesByXAndRunsOverThem) {
  std::mt19937 random(4);
  PointStore store;
  std::vector<Stored> expected;
  for (int i = 0; i < 20000; ++i) {
    const Stored point{static_cast<double>(random() % 300), static_cast<double>(random() % 1000) - 500,
                       random() % 50 == 0 ? clBlue : clRed, ""};
    ASSERT_TRUE(Inserted(store, expected, point)) << i;
  }
  // -1 lies below every x and 300 above, so the answers there are 0 and the size; 0.5 falls
  // between two values.
  for (const double x : {-1.0, 0.0, 0.5, 17.0, 150.0, 299.0, 300.0}) {
    const auto plain = std::find_if(expected.begin(), expected.end(), [x](const Stored& p) { return p.x >= x; });
    EXPECT_EQ(store.FirstIndexWhere([x](double value) { return value >= x; }),
              static_cast<std::size_t>(plain - expected.begin()))
        << x;
  }
  for (int test = 0; test < 50; ++test) {
    // The modulus is size + 1, so a range may reach the very end, or be empty with first equal to
    // last, and then no run may come.
    std::size_t first = random() % (expected.size() + 1), last = random() % (expected.size() + 1);
    if (first > last) std::swap(first, last);
    // Counts on through the runs: each must begin where the one before it ended, and the check
    // after the loop catches a missing tail.
    std::size_t at = first;
    store.ForEachRun(first, last, [&](const PointRun& run) {
      // This also guards points[0] below. ASSERT in a lambda leaves only that call, so later runs
      // are still visited.
      ASSERT_GT(run.count, 0u);
      double low = run.points[0].y, high = low;
      for (std::uint32_t i = 0; i < run.count; ++i, ++at) {
        ASSERT_LT(at, last);
        EXPECT_EQ(run.points[i].x, expected[at].x) << at;
        EXPECT_EQ(run.points[i].y, expected[at].y) << at;
        EXPECT_EQ(run.colour, expected[at].colour) << at;
        low = std::min(low, run.points[i].y), high = std::max(high, run.points[i].y);
      }
      if (run.wholeBlock) {
        EXPECT_EQ(run.minY, low);
        EXPECT_EQ(run.maxY, high);
      }
    });
    EXPECT_EQ(at, last);
  }
}

TEST(PointStore, UniformColourOnlyWhileEveryPointSharesIt) {
  PointStore store;
  EXPECT_FALSE(store.UniformColour());
  std::vector<Stored> expected;
  // x starts over after every 201 points, so later rounds insert in the middle; 3000 points need
  // several blocks, and the uniform colour must survive their making.
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(Inserted(store, expected, {static_cast<double>(i % 201), static_cast<double>(i), clBlue, ""})) << i;
  EXPECT_EQ(store.UniformColour(), clBlue);
  ASSERT_TRUE(Inserted(store, expected, {5, 0, clRed, ""}));
  EXPECT_FALSE(store.UniformColour());
}

}  // namespace
}  // namespace pairstat::chart
