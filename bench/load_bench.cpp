// The load command on the example sample (reading and converting 100
// numbers, the estimates, 109 numbers written) in the build's extended type;
// built once for the hardware's type and once for the software type.

#include <benchmark/benchmark.h>

#include <type_traits>

#include "analysis/load_command.h"
#include "tests/support/counting_sink.h"

namespace {

void LoadCommand(benchmark::State& benchmarkState) {
  pairstat::ProgramState state;
  for (auto _ : benchmarkState) {
    pairstat::testing::CountingSink report;
    pairstat::RunLoadCommand(state, report, PAIRSTAT_EXAMPLE_SAMPLE);
    benchmark::DoNotOptimize(report.lines);
  }
  const bool hardware = std::is_same_v<pairstat::Extended, long double>;
  benchmarkState.SetLabel(hardware ? "x87 long double" : "software extended type");
}

BENCHMARK(LoadCommand)->Unit(benchmark::kMicrosecond);

}  // namespace
