/*
 * Fills two chart series from the program state, counting both loops in state.LoopIndex itself,
 * which therefore stands at 101 after a full run.
 */
#include "chart/plot_command.h"

#include <cmath>

namespace pairstat::chart {

namespace {

double CheckedToDouble(Extended value) {
  const double rounded = ToDouble(value);
  // A NaN passes through; only an infinite result throws.
  if (std::isinf(rounded)) throw EOverflow();
  return rounded;
}

}  // namespace

void RunPlotCommand(ProgramState& state, TPointSeries& Series1, TLineSeries& Series2) {
  const ExtendedArithmetic arithmetic;
  state.LoopIndex = 1;
  do {
    const double x = CheckedToDouble(state.SampleX[state.LoopIndex]);
    const double y = CheckedToDouble(state.SampleY[state.LoopIndex]);
    Series1.AddPoint(x, y, "", clRed);
    ++state.LoopIndex;
  } while (state.LoopIndex != SampleSize + 1);

  const Estimates& e = state.Estimates;
  state.LoopIndex = -100;
  do {
    const double x = state.LoopIndex;
    // Rounded to double only after the sum; with RegA1 = 2 and RegA0 = 1, y runs from -199 to 201.
    const Extended y = CheckedAdd(CheckedMultiply(state.LoopIndex, e.RegA1), e.RegA0);
    Series2.AddPoint(x, CheckedToDouble(y), "", clBlue);
    ++state.LoopIndex;
  } while (state.LoopIndex != 101);
}

}  // namespace pairstat::chart
