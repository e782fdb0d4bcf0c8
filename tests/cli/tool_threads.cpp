/*
 * Tries one table under a five-second limit when the tool is emulated.
 */
#include "tests/cli/tool_threads.h"

#include "tests/support/run_program.h"

namespace pairstat::testing {

bool ToolThreadsStart() {
#ifdef PAIRSTAT_REPORT_TOOL_EMULATED
  // A table that ends exits with 1, a timeout with 124.
  static const bool start = RunProgram("/usr/bin/timeout", {"5", PAIRSTAT_REPORT_TOOL, "--table", "--jobs", "1", "none"},
                                       "/", {{"LC_ALL", "C"}})
                                .exitCode == 1;
  return start;
#else
  return true;
#endif
}

}  // namespace pairstat::testing
