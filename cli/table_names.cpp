#include "cli/table_names.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace pairstat {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

bool ArgumentNames::Next(std::string& name) {
  if (next_ == names_.size()) return false;
  name = names_[next_++];
  return true;
}

StreamNames::StreamNames(int descriptor, std::string source)
    : descriptor_(descriptor), source_(std::move(source)), buffer_(kBufferSize) {
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
}

StreamNames::~StreamNames() {
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void StreamNames::Stop() {
  const char byte = 0;
  // A full pipe already wakes every poll.
  [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
}

bool StreamNames::Fill() {
  if (ended_) return false;
  pollfd waits[2] = {{descriptor_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  while (true) {
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot read the names in " + source_ + ": " + std::strerror(errno));
    }
    if (waits[1].revents != 0) {
      ended_ = stopped_ = true;
      return false;
    }
    const ssize_t count = ::read(descriptor_, buffer_.data(), buffer_.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count < 0) throw std::runtime_error("cannot read the names in " + source_ + ": " + std::strerror(errno));
    if (count == 0) {
      ended_ = true;
      return false;
    }
    position_ = 0;
    end_ = static_cast<std::size_t>(count);
    return true;
  }
}

bool StreamNames::Next(std::string& name) {
  name.clear();
  while (position_ < end_ || Fill()) {
    const char* const begin = buffer_.data() + position_;
    const char* const limit = buffer_.data() + end_;
    const char* const stop = std::find(begin, limit, '\0');
    name.append(begin, stop);
    position_ = static_cast<std::size_t>(stop - buffer_.data());
    if (stop != limit) {
      ++position_;
      return true;
    }
  }
  // The last name may lack its zero; after Stop no name is half given.
  return !stopped_ && !name.empty();
}

}  // namespace pairstat
