#pragma once
// What the test process holds of the system's resources, for tests that
// show that nothing leaks over many runs.

#include <cstddef>

namespace pairstat::testing {

// The files (POSIX: descriptors; Windows: handles of any kind) open now.
int OpenFiles();

// The bytes the C library's heap has handed out and not taken back.
std::size_t HeapInUse();

}  // namespace pairstat::testing
