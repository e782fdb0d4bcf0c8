#pragma once
// What pairstat-report says of a failure: on standard error after a report,
// and in the status of a table's row.

#include <exception>
#include <string>

namespace pairstat {

inline constexpr const char* kOutOfMemoryMessage = "pairstat-report: out of memory";

// A failure of the load command as the window's failure box words it
// ("File not found."); running out of memory and any other failure with the
// tool's name before it ("pairstat-report: out of memory").
std::string FailureMessage(const std::exception& failure);

}  // namespace pairstat
