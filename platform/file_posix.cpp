/*
 * Serves the interface with POSIX calls on a descriptor, which travels as a FileHandle. Errors
 * leave in two forms: OpenSampleFile, ReadFile and CloseFile pass errno through
 * FailureCodeOfErrno, while the stream, writing and renaming calls return errno itself. To replace
 * a file in one step, the calls go in the order CreateFileBeside, WriteToFile, CloseWrittenFile,
 * MoveFileOver, with RemoveFile for giving up.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/descriptor_posix.h"

namespace pairstat::platform {

namespace {

constexpr int kReadFault = 30;

int Descriptor(FileHandle file) { return static_cast<int>(file); }

}  // namespace

int FailureCodeOfErrno(int error) {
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

int WriteAllToDescriptor(int descriptor, std::string_view bytes) {
  // write() may take fewer bytes than it was offered, so the part taken is cut off the front and
  // the rest offered again: 10 bytes with 4 taken leave 6.
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal came before any byte went out, so the same bytes are offered again.
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int OpenSampleFile(const std::string& name, FileHandle& file) {
  // Without O_NONBLOCK opening a FIFO would wait for a writer.
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return FailureCodeOfErrno(errno);

  // The argument is worked out before the body runs, so close() cannot overwrite the errno that
  // the code comes from.
  const auto refuse = [descriptor](int code) {
    ::close(descriptor);
    return code;
  };
  struct stat status;
  if (::fstat(descriptor, &status) != 0) return refuse(FailureCodeOfErrno(errno));
  if (!S_ISREG(status.st_mode)) return refuse(kAccessDenied);

  // The read share: a shared lock of the open file description, which no
  // writer's lock can join.
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  // Either errno may report a conflicting lock. Any other failure of the call lets the opening go
  // on without a lock.
  if (::fcntl(descriptor, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES))
    return refuse(kSharingViolation);

  file = descriptor;
  return 0;
}

int OpenStream(const std::string& name, FileHandle& file) {
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  file = descriptor;
  return 0;
}

FileHandle StandardInput() { return 0; }

// A count of 0 is the end of the file, and error is set only when -1 is returned.
std::ptrdiff_t ReadFile(FileHandle file, char* buffer, std::size_t size, int& error) {
  ssize_t count;
  do {
    count = ::read(Descriptor(file), buffer, size);
  } while (count < 0 && errno == EINTR);
  if (count < 0) error = FailureCodeOfErrno(errno);
  return count;
}

int CloseFile(FileHandle file) { return ::close(Descriptor(file)) == 0 ? 0 : FailureCodeOfErrno(errno); }

int WriteWholeFile(const std::string& path, std::string_view bytes) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return errno;
  int error = WriteAllToDescriptor(descriptor, bytes);
  struct stat status {};
  // Asked while the descriptor is still open. If fstat fails, the file counts as not regular and
  // is left in place.
  const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  // Some file systems tell a lack of room only when the file is closed.
  if (::close(descriptor) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0 && regular) ::unlink(path.c_str());
  return error;
}

int CreateFileBeside(const std::string& path, FileHandle& file, std::string& name) {
  // The mode leaves the user's umask to decide, as for any new file.
  for (int attempt = 0;; ++attempt) {
    name = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".part";
    // O_EXCL makes finding the name free and taking it one step, so an existing file is never
    // opened or emptied here.
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      file = descriptor;
      return 0;
    }
    // Only a taken name leads to another try; after attempts 0 to 99 the EEXIST itself is
    // returned.
    if (errno != EEXIST || attempt == 99) return errno;
  }
}

int WriteToFile(FileHandle file, std::string_view bytes) { return WriteAllToDescriptor(Descriptor(file), bytes); }

// EINTR counts as closed: Linux has released the descriptor by then, and a second close could hit
// a new file under the same number.
int CloseWrittenFile(FileHandle file) { return ::close(Descriptor(file)) == 0 || errno == EINTR ? 0 : errno; }

int MoveFileOver(const std::string& from, const std::string& to) {
  // rename() works only within one file system, which is why CreateFileBeside puts its file in the
  // target's own folder.
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const std::string& name) { ::unlink(name.c_str()); }

bool IsOtherThanRegularFile(const std::string& name) {
  struct stat status;
  return ::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::string NarrowFileName(const std::string& name) { return name; }

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace pairstat::platform
