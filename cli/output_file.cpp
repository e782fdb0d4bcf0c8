#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pairstat {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// write() until every byte is out; returns 0 or the errno.
int WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

OutputFile::OutputFile(int descriptor, int error) : descriptor_(descriptor), error_(error) {}

void OutputFile::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) {
    WriteOut(buffer_);
    buffer_.clear();
    if (bytes.size() > kBufferSize) return WriteOut(bytes);
  }
  buffer_.append(bytes);
}

int OutputFile::Flush() {
  WriteOut(buffer_);
  buffer_.clear();
  return error_;
}

void OutputFile::WriteOut(std::string_view bytes) {
  // After a failure the rest is lost as well; the first error tells why.
  if (error_ == 0) error_ = WriteAll(descriptor_, bytes);
}

int WriteWholeFile(const std::string& path, std::string_view bytes) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return errno;
  int error = WriteAll(descriptor, bytes);
  struct stat status {};
  const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  // Some file systems tell a lack of room only when the file is closed.
  if (::close(descriptor) != 0 && error == 0 && errno != EINTR) error = errno;
  // A part of a picture is no picture; a device such as /dev/full stays.
  if (error != 0 && regular) ::unlink(path.c_str());
  return error;
}

bool ReserveStandardDescriptors() {
  bool outputClosed = false;
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    if (descriptor == 1) outputClosed = true;
    // open() takes the lowest free descriptor: this one.
    if (::open("/dev/null", O_RDWR) != descriptor) return outputClosed;
  }
  return outputClosed;
}

}  // namespace pairstat
