#pragma once
// The plot command: the 50 sample pairs as red points, then the regression
// line y = RegA1·x + RegA0 at x = -100 .. 100 as blue points. Values are
// rounded from extended to double; one beyond the double range raises
// "Floating point overflow" before its point is added, leaving LoopIndex at
// the failing step. The points are only stored; the chart redraws later.

#include "analysis/program_state.h"
#include "chart/series.h"

namespace pairstat::chart {

void RunPlotCommand(ProgramState& state, TPointSeries& Series1, TLineSeries& Series2);

}  // namespace pairstat::chart
