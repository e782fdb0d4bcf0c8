// The load command into a memo that already holds 0, 10^4, 10^5 and 10^6
// lines, including the repaint that follows it. Runs on the offscreen
// platform.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>

#include "analysis/load_command.h"
#include "app/tform1.h"

namespace {

void LoadIntoFilledMemo(benchmark::State& benchmarkState) {
  TForm1 form;
  form.show();
  QString filler;
  for (int i = 0; i < benchmarkState.range(0); ++i) filler += QStringLiteral("( 13.2 ; 236 )\n");
  form.Memo1->setPlainText(filler);
  QApplication::processEvents();
  for (auto _ : benchmarkState) {
    pairstat::RunLoadCommand(form.state, form.Memo1->Lines, PAIRSTAT_EXAMPLE_SAMPLE);
    QApplication::processEvents();
  }
  benchmarkState.counters["memo_lines"] = static_cast<double>(form.Memo1->blockCount());
}

BENCHMARK(LoadIntoFilledMemo)->Arg(0)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
