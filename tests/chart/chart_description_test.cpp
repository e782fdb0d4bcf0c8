// The chart told in words: the plural forms of the point counts and the
// axis ranges written as the axis labels.

#include <gtest/gtest.h>

#include "chart/chart_description.h"

namespace pairstat::chart {
namespace {

TEST(ChartDescription, PointCountsTakeTheirPluralForm) {
  const std::pair<std::size_t, const char*> cases[] = {
      {0, "0 точек"},   {1, "1 точка"},     {2, "2 точки"},     {4, "4 точки"},   {5, "5 точек"},
      {11, "11 точек"}, {12, "12 точек"},   {14, "14 точек"},   {21, "21 точка"}, {50, "50 точек"},
      {101, "101 точка"}, {111, "111 точек"}, {201, "201 точка"}, {402, "402 точки"}, {1000000, "1000000 точек"},
      {2211, "2211 точек"}, {2221, "2221 точка"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(PointCount(count), text) << count;
}

TEST(ChartDescription, TellsEachSeriesAndBothRanges) {
  ChartModel model;
  model.Labels = {',', " "};
  for (int x = -100; x <= 100; ++x) model.Series2.AddPoint(x, 2.5 * x, "", clBlue);
  model.Series1.AddPoint(1, 1, "", clRed);
  EXPECT_EQ(DescribeChart(model, {-101.25, 1234.5}, {-250, 250}),
            "Series1: 1 точка; Series2: 201 точка; ось X от -101,25 до 1 234,5; ось Y от -250 до 250");
}

}  // namespace
}  // namespace pairstat::chart
