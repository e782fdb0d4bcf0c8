#include "platform/stoppable_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace pairstat::platform {

// Stop writes a byte to a pipe that a waiting Read polls beside the stream.
struct StoppableReader::Waker {
  int pipe[2] = {-1, -1};
  std::atomic<bool> stopped{false};
};

StoppableReader::StoppableReader(FileHandle file) : file_(file), waker_(std::make_unique<Waker>()) {
  if (::pipe2(waker_->pipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
}

StoppableReader::~StoppableReader() {
  ::close(waker_->pipe[0]);
  ::close(waker_->pipe[1]);
}

void StoppableReader::Stop() {
  waker_->stopped = true;
  const char byte = 0;
  // A full pipe already wakes every poll.
  [[maybe_unused]] const ssize_t written = ::write(waker_->pipe[1], &byte, 1);
}

bool StoppableReader::stopped() const { return waker_->stopped; }

std::ptrdiff_t StoppableReader::Read(char* buffer, std::size_t size, int& error) {
  const int descriptor = static_cast<int>(file_);
  pollfd waits[2] = {{descriptor, POLLIN, 0}, {waker_->pipe[0], POLLIN, 0}};
  while (!stopped()) {
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return -1;
    }
    if (waits[1].revents != 0) break;
    const ssize_t count = ::read(descriptor, buffer, size);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count < 0) error = errno;
    return count;
  }
  return 0;
}

}  // namespace pairstat::platform
