#include "chart/points_in_view.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace pairstat::chart {
namespace {

std::string Listed(const std::vector<Circle>& circles) {
  std::string text;
  for (const Circle& c : circles)
    text += std::to_string(c.index) + "@" + std::to_string(c.centre.x) + "," + std::to_string(c.centre.y) + " ";
  return text;
}

// Centres from 10 to 19 across and 20 to 29 down, a pixel a unit: a circle
// on each edge counts, one a pixel beyond does not (below the last column
// too), and of two at one centre the later. With a NaN x the points are out
// of order and each is looked at on its own, to the same circles.
TEST(PointsInView, LastCirclesAreTheLastAtEachCentreOnTheEdgesToo) {
  const AxisScale x({0, 100}, 0, 100), y({0, 100}, 0, 100);
  const PixelRect centres{10, 20, 19, 29};
  const double points[][2] = {{9, 25}, {10, 25}, {10, 25}, {15, 19}, {15, 20}, {15, 29}, {15, 30}, {19, 20}, {19, 35}, {20, 25}};
  const std::string expected = "2@10,25 4@15,20 5@15,29 7@19,20 ";
  for (const bool withNaN : {false, true}) {
    PointStore store;
    for (const auto& [px, py] : points) store.InsertAscending(px, py, clRed, "");
    if (withNaN) store.InsertAscending(std::numeric_limits<double>::quiet_NaN(), 25, clRed, "");
    ASSERT_EQ(store.InOrder(), !withNaN);
    EXPECT_EQ(Listed(LastCircles(store, x, y, centres)), expected) << (withNaN ? "out of order" : "in order");
    using Range = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(PointsInColumns(store, x, 10, 19), (withNaN ? Range{0, 11} : Range{1, 9}));
  }
}

}  // namespace
}  // namespace pairstat::chart
