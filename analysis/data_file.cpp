#include "analysis/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "analysis/failures.h"

namespace pairstat {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;
constexpr int kSharingViolation = 32;
constexpr int kAccessDenied = 5;
constexpr int kReadFault = 30;

}  // namespace

int IoErrorCode(int error) {
  switch (error) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return kAccessDenied;
    // EIO's number is the table's code for access denied; a failing device
    // is a read fault.
    case EIO: return kReadFault;
    default: return error;
  }
}

DataFile::~DataFile() { Release(); }

void DataFile::Release() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

void DataFile::Bind(std::string name, LineEnds lineEnds) {
  Release();
  name_ = std::move(name);
  lineEnds_ = lineEnds;
  position_ = end_ = 0;
  atEnd_ = false;
  readError_ = 0;
}

void DataFile::OpenForReading() {
  // Without O_NONBLOCK opening a FIFO would wait for a writer.
  const int descriptor = ::open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) throw EInOutError(IoErrorCode(errno));

  const auto refuse = [descriptor](int code) {
    ::close(descriptor);
    throw EInOutError(code);
  };
  struct stat status;
  if (::fstat(descriptor, &status) != 0) refuse(IoErrorCode(errno));
  if (!S_ISREG(status.st_mode)) refuse(kAccessDenied);

  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(descriptor, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES))
    refuse(kSharingViolation);

  descriptor_ = descriptor;
  if (buffer_.empty()) buffer_.resize(kBufferSize);
}

bool DataFile::FillBuffer() {
  if (position_ < end_) return true;
  if (atEnd_ || descriptor_ < 0) return false;
  ssize_t count;
  do {
    count = ::read(descriptor_, buffer_.data(), buffer_.size());
  } while (count < 0 && errno == EINTR);
  if (count <= 0) {
    if (count < 0) readError_ = errno;
    atEnd_ = true;
    return false;
  }
  position_ = 0;
  end_ = static_cast<std::size_t>(count);
  return true;
}

void DataFile::ReadLine(std::string& line) {
  // A huge line read before gives its memory back with the next line.
  if (line.capacity() > kBufferSize) std::string().swap(line);
  line.clear();
  // With LF alone as a line end too, an LF is looked for where else a CR is.
  const char otherEnd = lineEnds_ == LineEnds::CrLfCrOrLf ? kLineFeed : kCarriageReturn;
  while (FillBuffer()) {
    const char* begin = buffer_.data() + position_;
    const char* stop = begin;
    const char* const limit = buffer_.data() + end_;
    while (stop < limit && *stop != kCarriageReturn && *stop != otherEnd && *stop != kEndOfFileMark) ++stop;
    line.append(begin, stop);
    position_ += static_cast<std::size_t>(stop - begin);
    if (stop == limit) continue;

    if (*stop == kEndOfFileMark) {
      atEnd_ = true;
      position_ = end_;
    } else if (*stop == kLineFeed) {
      ++position_;
    } else {
      ++position_;  // the CR
      if (FillBuffer() && buffer_[position_] == kLineFeed) ++position_;
    }
    break;
  }
  if (readError_ != 0) {
    const int error = readError_;
    readError_ = 0;
    throw EInOutError(IoErrorCode(error));
  }
}

void DataFile::Close() {
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (descriptor >= 0 && ::close(descriptor) != 0) throw EInOutError(IoErrorCode(errno));
}

}  // namespace pairstat
