/*
 * Counts the set bits of the process's affinity mask: binary 1011 gives 3.
 */
#include "platform/processors.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <thread>

namespace pairstat::platform {

int ProcessorsAvailable() {
  DWORD_PTR process = 0, system = 0;
  int count = GetProcessAffinityMask(GetCurrentProcess(), &process, &system)
                  ? std::popcount(static_cast<unsigned long long>(process))
                  : 0;
  // The mask is also 0 when the process has threads in several processor groups.
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(count, 1, kMostProcessors);
}

}  // namespace pairstat::platform
