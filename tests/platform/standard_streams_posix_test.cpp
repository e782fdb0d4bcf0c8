// The standard streams on POSIX: every closed one among the three is
// opened on the null device, so that no file takes its place.

#include "platform/standard_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace pairstat::platform {
namespace {

// Whether descriptor is open on the null device.
bool OnTheNullDevice(int descriptor) {
  struct stat opened {}, null {};
  return ::fstat(descriptor, &opened) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(opened.st_mode) &&
         opened.st_rdev == null.st_rdev;
}

TEST(StandardStreams, EachClosedOneIsOpenedOnTheNullDevice) {
  const struct {
    bool closed[3];
    int error;  // EBADF where standard output was closed
  } cases[] = {{{true, false, true}, 0}, {{true, true, true}, EBADF}, {{false, true, true}, EBADF}, {{false, false, false}, 0}};
  for (const auto& c : cases) {
    int saved[3];
    for (int descriptor = 0; descriptor < 3; ++descriptor) saved[descriptor] = ::dup(descriptor);
    for (int descriptor = 0; descriptor < 3; ++descriptor)
      if (c.closed[descriptor]) ::close(descriptor);
    const int error = ReserveStandardStreams();
    bool reopened[3];
    for (int descriptor = 0; descriptor < 3; ++descriptor) reopened[descriptor] = OnTheNullDevice(descriptor);
    for (int descriptor = 0; descriptor < 3; ++descriptor) ::dup2(saved[descriptor], descriptor), ::close(saved[descriptor]);
    EXPECT_EQ(error, c.error);
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
      if (c.closed[descriptor]) {
        EXPECT_TRUE(reopened[descriptor]) << "descriptor " << descriptor;
      }
    }
  }
}

}  // namespace
}  // namespace pairstat::platform
