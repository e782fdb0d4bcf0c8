#pragma once
// The processors this process may run on.

namespace pairstat::platform {

inline constexpr int kMostProcessors = 1024;

// At least 1, at most kMostProcessors.
int ProcessorsAvailable();

}  // namespace pairstat::platform
