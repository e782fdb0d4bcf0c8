#include "chart/chart_view.h"

#include <gtest/gtest.h>

namespace pairstat::chart {
namespace {

const PixelRect kPlot{20, 20, 320, 420};
const AxisScale kX({0, 300}, 20, 320);   // one unit per pixel
const AxisScale kY({0, 400}, 420, 20);

struct Drag {
  const char* name;
  PixelPoint from, to;
  bool zooms;  // else: no change, or back to automatic when it was zoomed
  bool restores;
};

TEST(ChartView, LeftDragsZoomOrRestoreByTheirDirection) {
  const Drag drags[] = {
      {"right and down", {50, 50}, {150, 250}, true, false},
      {"just 17 pixels both ways", {50, 50}, {67, 67}, true, false},
      {"16 pixels across", {50, 50}, {66, 150}, false, false},
      {"16 pixels down", {50, 50}, {150, 66}, false, false},
      {"left and up", {150, 250}, {50, 50}, false, true},
      {"right and up", {50, 250}, {150, 50}, false, true},
      {"left and down", {150, 50}, {50, 250}, false, true},
      {"starting outside the plot area", {5, 5}, {150, 250}, false, false},
      // The plot area's edges are inside it.
      {"from its top left corner", {20, 20}, {150, 250}, true, false},
      {"from its bottom right corner", {320, 420}, {150, 250}, false, true},
      {"from one pixel right of it", {321, 250}, {150, 50}, false, false},
      {"from one pixel below it", {150, 421}, {50, 50}, false, false},
  };
  for (const Drag& drag : drags) {
    ChartView view;
    // Start each case zoomed in elsewhere, to see restoring.
    view.LeftPress({30, 30}, kPlot);
    view.LeftRelease({50, 50}, kX, kY);
    const auto before = view.fixedRanges();
    ASSERT_TRUE(before.has_value());

    view.LeftPress(drag.from, kPlot);
    view.LeftMove(drag.to);
    view.LeftRelease(drag.to, kX, kY);
    if (drag.zooms) {
      ASSERT_TRUE(view.fixedRanges()) << drag.name;
      EXPECT_EQ(view.fixedRanges()->x, (AxisRange{drag.from.x - 20.0, drag.to.x - 20.0})) << drag.name;
      EXPECT_EQ(view.fixedRanges()->y, (AxisRange{420.0 - drag.to.y, 420.0 - drag.from.y})) << drag.name;
    } else if (drag.restores) {
      EXPECT_FALSE(view.fixedRanges()) << drag.name;
    } else {
      EXPECT_EQ(view.fixedRanges(), before) << drag.name;
    }
  }
}

TEST(ChartView, ShowsTheZoomRectangleWhileDragging) {
  ChartView view;
  view.LeftPress({100, 100}, kPlot);
  view.LeftMove({60, 180});
  ASSERT_TRUE(view.ZoomRectangle());
  EXPECT_EQ(*view.ZoomRectangle(), (PixelRect{60, 100, 100, 180}));
  view.LeftRelease({60, 180}, kX, kY);
  EXPECT_FALSE(view.ZoomRectangle());
}

TEST(ChartView, RightDragScrollsUntilTheMouseLeavesThePlotArea) {
  ChartView view;
  view.RightPress({100, 100}, kPlot);
  EXPECT_TRUE(view.RightMove({110, 95}, kPlot, kX, kY));
  ASSERT_TRUE(view.fixedRanges());
  EXPECT_EQ(view.fixedRanges()->x, (AxisRange{-10, 290})) << "the picture follows the mouse right";
  EXPECT_EQ(view.fixedRanges()->y, (AxisRange{-5, 395})) << "and up";
  const AxisScale x(view.fixedRanges()->x, 20, 320), y(view.fixedRanges()->y, 420, 20);
  EXPECT_FALSE(view.RightMove({400, 95}, kPlot, x, y)) << "outside the plot area";
  EXPECT_FALSE(view.RightMove({120, 95}, kPlot, x, y)) << "the scroll has ended";
  EXPECT_EQ(view.fixedRanges()->x, (AxisRange{-10, 290}));
}

TEST(ChartView, EveryRightMoveScrollsButOneThatStaysOnItsPixel) {
  const struct {
    PixelPoint to;
    bool scrolls;
  } moves[] = {
      {{100, 90}, true},   // straight up
      {{100, 110}, true},  // straight down
      {{90, 100}, true},   // straight left
      {{100, 100}, false},
  };
  for (const auto& move : moves) {
    ChartView view;
    view.RightPress({100, 100}, kPlot);
    EXPECT_EQ(view.RightMove(move.to, kPlot, kX, kY), move.scrolls) << move.to.x << "," << move.to.y;
    if (!move.scrolls) {
      EXPECT_FALSE(view.fixedRanges());
      continue;
    }
    ASSERT_TRUE(view.fixedRanges());
    const double dx = move.to.x - 100, dy = 100 - move.to.y;  // in units, y pointing up
    EXPECT_EQ(view.fixedRanges()->x, (AxisRange{0 - dx, 300 - dx}));
    EXPECT_EQ(view.fixedRanges()->y, (AxisRange{0 - dy, 400 - dy}));
  }
}

}  // namespace
}  // namespace pairstat::chart
