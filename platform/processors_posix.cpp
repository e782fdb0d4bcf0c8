/*
 * Counts the processors in the calling thread's affinity mask, or where that fails takes the
 * hardware's count, with 0 raised to 1.
 */
#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace pairstat::platform {

int ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int count = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(count, 1, kMostProcessors);
}

}  // namespace pairstat::platform
