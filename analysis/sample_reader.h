#pragma once
// Fills the sample from the sample file: a header line, 50 x values, a
// separator line and 50 y values, one number per line. Each element is
// stored as soon as its line converts, so a failure at element i leaves the
// earlier ones new, the rest old and LoopIndex at i.

#include <string>

#include "analysis/program_state.h"

namespace pairstat {

inline constexpr const char* SampleFileName = "data.txt";

// Binds DataFile to fileName (relative names against the working directory)
// with the state's line ends and opens it; throws EInOutError when the system refuses.
void OpenSampleFile(ProgramState& state, const std::string& fileName = SampleFileName);
void ReadSampleLine(ProgramState& state);
void ReadSample(ProgramState& state);
void CloseSampleFile(ProgramState& state);

}  // namespace pairstat
