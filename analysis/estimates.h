#pragma once
// The estimates of the exercise, in five phases run in this order. Every
// operation is rounded to the extended type and checked: a fault throws
// before anything is stored, leaving LoopIndex at the failing step.
//   ComputeMeans          MeanX, MeanY (resets the means-and-correlation group)
//   ComputeDeviationSums  SumDevXY, SumDevXX, SumDevYY
//   ComputeCorrelation    DevNorm = sqrt(SumDevXX·SumDevYY), CorrXY
//   ComputeRawSums        SumXY, SumX, SumY, SumXX, SumXSquared (resets the
//                         regression group)
//   ComputeRegression     RegA1, then RegA0

#include "analysis/program_state.h"

namespace pairstat {

void ComputeMeans(ProgramState& state);
void ComputeDeviationSums(ProgramState& state);
void ComputeCorrelation(ProgramState& state);
void ComputeRawSums(ProgramState& state);
void ComputeRegression(ProgramState& state);

}  // namespace pairstat
