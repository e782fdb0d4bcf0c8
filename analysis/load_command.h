#pragma once
// The load command: reads the sample file, lists the 50 pairs, computes the
// estimates and writes the 60 report lines, each as soon as its numbers
// exist. A failure ends it at once and leaves every line already added.

#include <string>

#include "analysis/line_sink.h"
#include "analysis/program_state.h"
#include "analysis/sample_reader.h"

namespace pairstat {

void RunLoadCommand(ProgramState& state, LineSink& report,
                    const std::string& fileName = SampleFileName);

}  // namespace pairstat
