#pragma once
// What the test process holds of the system's resources, for tests that
// show that nothing leaks over many runs.

#include <cstddef>

namespace pairstat::testing {

// The files (POSIX: descriptors; Windows: handles of any kind) open now.
int OpenFiles();

// The bytes the C library's heap has handed out and not taken back.
std::size_t HeapInUse();

// While it lives, the process's address space may grow by `growth` bytes
// beyond what it maps now (POSIX: RLIMIT_AS; throws std::runtime_error
// where the limit cannot be set). Windows has no such limit of a process's
// own (a job object's limit would be the way): there it limits nothing, and
// kLimitsAddressSpace is false.
class AddressSpaceCeiling {
 public:
  explicit AddressSpaceCeiling(std::size_t growth);
  ~AddressSpaceCeiling();
  AddressSpaceCeiling(const AddressSpaceCeiling&) = delete;
  AddressSpaceCeiling& operator=(const AddressSpaceCeiling&) = delete;

 private:
  std::size_t before_ = 0;
};
extern const bool kLimitsAddressSpace;

}  // namespace pairstat::testing
