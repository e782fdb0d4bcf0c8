#include "tests/support/process_resources.h"

#include <malloc.h>

#include <filesystem>
#include <iterator>

namespace pairstat::testing {

int OpenFiles() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

}  // namespace pairstat::testing
