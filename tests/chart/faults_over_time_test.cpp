// A long class session in one process: a thousand failed loads and a
// thousand good loads and plots leave no descriptors open but the one a last
// failed load may hold, and no memory beyond the chart's own points.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/counting_sink.h"
#include "tests/support/process_resources.h"
#include "analysis/load_command.h"
#include "chart/plot_command.h"
#include "chart/chart_model.h"
#include "tests/support/temporary_directory.h"

namespace pairstat::chart {
namespace {

using pairstat::testing::SampleFileText;
using pairstat::testing::TemporaryDirectory;

std::vector<std::string> Column(int factor) {
  return pairstat::testing::NumberColumn([factor](int i) { return factor * i + i % 7; });
}

TEST(FaultsOverTime, AThousandFailedAndAThousandGoodLoadsAndPlots) {
  TemporaryDirectory directory;
  const std::string good = directory.Write("good.txt", SampleFileText(Column(1), Column(3)));
  std::vector<std::string> x = Column(1);
  x[20] = "bad";
  const std::string bad = directory.Write("bad.txt", SampleFileText(x, Column(3)));
  const std::string constant = directory.Write("constant.txt", SampleFileText(std::vector<std::string>(50, "3"), Column(3)));
  const std::string missing = (directory.path() / "missing.txt").string();

  ProgramState state;
  ChartModel chart;
  pairstat::testing::CountingSink report;
  const auto run = [&](const std::string& path) {
    try {
      RunLoadCommand(state, report, path);
      RunPlotCommand(state, chart.Series1, chart.Series2);
    } catch (const Failure&) {
    }
  };
  // A first round warms the allocator and the file system's caches.
  for (const std::string* path : {&good, &bad, &constant, &missing}) run(*path);

  const int descriptors = testing::OpenFiles();
  const std::size_t heap = testing::HeapInUse();
  const std::size_t chartBytes = chart.Series1.points().MemoryBytes() + chart.Series2.points().MemoryBytes();
  for (int round = 0; round < 1000; ++round) {
    run(round % 3 == 0 ? bad : round % 3 == 1 ? constant : missing);  // failures
    run(good);
  }
  run(bad);
  EXPECT_LE(testing::OpenFiles(), descriptors + 1) << "at most the file the last failed load left open";

  const std::size_t grownChart =
      chart.Series1.points().MemoryBytes() + chart.Series2.points().MemoryBytes() - chartBytes;
  const std::size_t grownHeap = testing::HeapInUse() - heap;
  EXPECT_LE(grownHeap, grownChart + 256 * 1024) << "beyond the chart's points";
  EXPECT_EQ(chart.Series1.points().size(), 50u * 1001) << "only the good loads are plotted";
}

}  // namespace
}  // namespace pairstat::chart
