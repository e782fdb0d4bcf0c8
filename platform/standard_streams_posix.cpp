#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_posix.h"

namespace pairstat::platform {

namespace {

int Descriptor(StandardStream stream) { return stream == StandardStream::Output ? 1 : 2; }

}  // namespace

int ReserveStandardStreams() {
  int outputError = 0;
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    if (descriptor == 1) outputError = EBADF;
    // open() takes the lowest free descriptor: this one.
    if (::open("/dev/null", O_RDWR) != descriptor) break;
  }
  return outputError;
}

int WriteAll(StandardStream stream, std::string_view bytes) { return WriteAllToDescriptor(Descriptor(stream), bytes); }

bool IsTerminal(StandardStream stream) { return ::isatty(Descriptor(stream)) == 1; }

}  // namespace pairstat::platform
