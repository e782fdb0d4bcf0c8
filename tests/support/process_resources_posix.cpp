#include "tests/support/process_resources.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pairstat::testing {

int OpenFiles() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

const bool kLimitsAddressSpace = true;

// The limit before is kept as a size_t: rlim_t is an unsigned 64-bit
// integer on every system the tests run on.
AddressSpaceCeiling::AddressSpaceCeiling(std::size_t growth) {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  before_ = static_cast<std::size_t>(limit.rlim_cur);
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + growth;
  if (setrlimit(RLIMIT_AS, &limit) != 0) throw std::runtime_error("setrlimit(RLIMIT_AS) failed");
}

AddressSpaceCeiling::~AddressSpaceCeiling() {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = static_cast<rlim_t>(before_);
  setrlimit(RLIMIT_AS, &limit);
}

}  // namespace pairstat::testing
