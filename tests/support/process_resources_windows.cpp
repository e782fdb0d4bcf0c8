#include "tests/support/process_resources.h"

#include <malloc.h>
#include <windows.h>

namespace pairstat::testing {

int OpenFiles() {
  DWORD handles = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  return static_cast<int>(handles);
}

std::size_t HeapInUse() {
  std::size_t used = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK)
    if (entry._useflag == _USEDENTRY) used += entry._size;
  return used;
}

const bool kLimitsAddressSpace = false;

AddressSpaceCeiling::AddressSpaceCeiling(std::size_t) {}

AddressSpaceCeiling::~AddressSpaceCeiling() = default;

}  // namespace pairstat::testing
