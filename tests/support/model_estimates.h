#pragma once
// The estimates of a sample computed on the MPFR model of the extended
// format, in the core's order of operations, without its fault checks.

#include "analysis/program_state.h"

namespace pairstat::testing {

Estimates ModelEstimates(const ProgramState& state);

}  // namespace pairstat::testing
