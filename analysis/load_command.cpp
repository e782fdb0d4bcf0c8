#include "analysis/load_command.h"

#include "analysis/estimates.h"
#include "analysis/number_to_text.h"

namespace pairstat {

void RunLoadCommand(ProgramState& state, LineSink& report, const std::string& fileName) {
  const auto text = [&state](Extended value) { return NumberToText(value, state.DecimalMark); };
  const Estimates& e = state.Estimates;

  OpenSampleFile(state, fileName);
  ReadSample(state);
  report.Add("Исходная выборка");
  for (state.LoopIndex = 1; state.LoopIndex <= SampleSize; ++state.LoopIndex) {
    const std::string x = text(state.SampleX[state.LoopIndex]);
    const std::string y = text(state.SampleY[state.LoopIndex]);
    report.Add("( " + x + " ; " + y + " )");
  }
  CloseSampleFile(state);

  ComputeMeans(state);
  report.Add("Среднее значение х=" + text(e.MeanX));
  report.Add("Среднее значение y=" + text(e.MeanY));
  ComputeDeviationSums(state);
  report.Add("Оценка коэф-та кореляции" + text(e.SumDevXY));
  ComputeCorrelation(state);
  report.Add("1.   Оценка коэффициента корреляции Rxy=" + text(e.CorrXY));
  ComputeRawSums(state);
  report.Add("Оценка коэф-та кореляции  " + text(e.SumY));
  ComputeRegression(state);
  report.Add("2.  Параметры линии регрессии a0 , a1:");
  report.Add("a1=" + text(e.RegA1));
  report.Add("a0=" + text(e.RegA0));
  report.Add("Уравнение линии регрессии " + text(e.RegA0) + " + " + text(e.RegA1) + " * x");
}

}  // namespace pairstat
