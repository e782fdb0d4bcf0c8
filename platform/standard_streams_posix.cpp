#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

SilencedStandardError::SilencedStandardError() : saved_(::fcntl(2, F_DUPFD_CLOEXEC, 3)) {
  std::fflush(stderr);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
  if (null >= 0) ::close(null);
}

SilencedStandardError::~SilencedStandardError() {
  std::fflush(stderr);
  if (saved_ < 0) return;
  ::dup2(saved_, 2);
  ::close(saved_);
}

}  // namespace pairstat::platform
