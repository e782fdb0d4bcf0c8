#pragma once
// What pairstat-report says of a failure, in one voice: a failure of the
// load command as the window's failure box words it ("File not found."),
// everything else in the tool's own words, after its name
// ("pairstat-report: out of memory"). On standard error after a report,
// and in the status of a table's row.

#include <exception>
#include <string>
#include <string_view>

#include "cli/output_file.h"

namespace pairstat {

inline constexpr std::string_view kOutOfMemory = "out of memory";

// "pairstat-report: " and what.
std::string InOwnWords(std::string_view what);

// The message of any failure that reached the tool.
std::string FailureMessage(const std::exception& failure);

// Says message on standard error, after what standard output holds has
// been written out, so that a report's lines come before it. Allocates
// nothing, so it also tells that memory ran out.
void Say(OutputFile& standardOutput, std::string_view message);
// Says what in the tool's own words, also without allocating.
void SayInOwnWords(OutputFile& standardOutput, std::string_view what);

}  // namespace pairstat
