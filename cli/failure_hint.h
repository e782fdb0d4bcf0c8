#pragma once
// A short hint after a failure's message where its cause is plain: lines
// that end in LF alone, a number written with the other decimal mark, a
// name that is no regular file. The single report says it on standard
// error as a second line, the table in the status after the message, both
// in the same words.

#include <exception>
#include <string>

#include "analysis/program_state.h"

namespace pairstat {

// The hint in parentheses, or empty when the cause is not plain. state is
// the load command's after the failure; fileName the file it was given.
std::string FailureHint(const std::exception& failure, const ProgramState& state, const std::string& fileName);

}  // namespace pairstat
