#pragma once
// Whether the tool's threads start. Under some versions of qemu-user a
// cross-built program's first pthread_create never returns; natively a
// table that hangs is a fault for the tests to find.

namespace pairstat::testing {

// True natively; under the emulator, whether a table of one name ends.
bool ToolThreadsStart();

}  // namespace pairstat::testing
