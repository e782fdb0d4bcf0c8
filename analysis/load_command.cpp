#include "analysis/load_command.h"

#include "analysis/estimates.h"
#include "analysis/number_to_text.h"

namespace pairstat {

void RunLoadCommand(ProgramState& state, LineSink& report, const std::string& fileName) {
  const ExtendedArithmetic arithmetic;
  const auto text = [&state](Extended value) { return NumberToText(value, state.DecimalMark); };
  const auto labelled = [&text](std::string_view label, Extended value) {
    return std::string(label).append(text(value));
  };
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
  report.Add(labelled(kMeanXLabel, e.MeanX));
  report.Add(labelled(kMeanYLabel, e.MeanY));
  ComputeDeviationSums(state);
  report.Add(labelled(kSumDevXYLabel, e.SumDevXY));
  ComputeCorrelation(state);
  report.Add(labelled(kCorrXYLabel, e.CorrXY));
  ComputeRawSums(state);
  report.Add(labelled(kSumYLabel, e.SumY));
  ComputeRegression(state);
  report.Add("2.  Параметры линии регрессии a0 , a1:");
  report.Add(labelled(kRegA1Label, e.RegA1));
  report.Add(labelled(kRegA0Label, e.RegA0));
  report.Add("Уравнение линии регрессии " + text(e.RegA0) + " + " + text(e.RegA1) + " * x");
}

}  // namespace pairstat
