// The sample file on POSIX: what the system refuses and how, the read
// share as a lock of the open file description, descriptors, and a read
// fault.

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>

#include "analysis/failures.h"
#include "analysis/sample_reader.h"
#include "platform/descriptor_posix.h"
#include "platform/file.h"
#include "tests/support/sample_reader_fixture.h"

namespace {
// While not zero, the reader's attempts to lock fail with this errno, as
// they do on file systems without locks or on systems that report a
// conflict as EACCES.
std::atomic<int> gLockError{0};
std::atomic<int> gRefusedLocks{0};
}  // namespace

// Every fcntl call of the test program comes here, the reader's included.
extern "C" int fcntl(int descriptor, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* const argument = va_arg(arguments, void*);
  va_end(arguments);
  if (command == F_OFD_SETLK && gLockError != 0) {
    ++gRefusedLocks;
    errno = gLockError;
    return -1;
  }
  using Fcntl = int (*)(int, int, ...);
  static const auto next = reinterpret_cast<Fcntl>(dlsym(RTLD_NEXT, "fcntl"));
  return next(descriptor, command, argument);
}

namespace pairstat {
namespace {

using testing::kSample;
using testing::SampleReader;
using testing::WithLine;

TEST(PosixFiles, EachRefusalOfTheSystemGetsItsMessage) {
  const struct {
    int error;
    const char* message;
  } refusals[] = {
      {ENOENT, "File not found"},       {ENOTDIR, "Invalid filename"},     {ENAMETOOLONG, "Invalid filename"},
      {ELOOP, "Invalid filename"},      {EMFILE, "Too many open files"},   {ENFILE, "Too many open files"},
      {EACCES, "File access denied"},   {EPERM, "File access denied"},     {EISDIR, "File access denied"},
      {EIO, "I/O error 30"},
  };
  for (const auto& refusal : refusals)
    EXPECT_EQ(std::string(EInOutError(platform::FailureCodeOfErrno(refusal.error)).what()), refusal.message)
        << refusal.error;
}

TEST_F(SampleReader, AnythingButARegularFileOrALoopIsRefusedAtOnce) {
  const std::filesystem::path& d = directory.path();
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"fifo", "File access denied"}, {"zero", "File access denied"}, {"loop", "Invalid filename"}};
  ::mkfifo((d / "fifo").c_str(), 0600);  // opened without waiting for a writer
  std::filesystem::create_symlink("/dev/zero", d / "zero");
  std::filesystem::create_symlink("loop", d / "loop");
  for (const auto& c : cases) {
    try {
      LoadFile((d / c.name).string());
      ADD_FAILURE() << c.name << " was opened";
    } catch (const EInOutError& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message) << c.name;
    }
    EXPECT_FALSE(state.DataFile.IsOpen()) << c.name;
  }
  ExpectNewUpTo(0, 0);
}

TEST_F(SampleReader, FileWriteLockedByAnotherHolderIsASharingViolation) {
  const std::string path = directory.Write("data.txt", kSample);
  const int writer = ::open(path.c_str(), O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &lock), 0);
  try {
    LoadFile(path);
    FAIL();
  } catch (const EInOutError& failure) {
    EXPECT_EQ(failure.code(), 32);
    EXPECT_EQ(std::string(failure.what()), "I/O error 32");
  }
  ::close(writer);
  LoadFile(path);
  ExpectNewUpTo(50, 50);
}

TEST_F(SampleReader, OpenFileRefusesOthersWriteLocks) {
  const std::string path = directory.Write("data.txt", kSample);
  OpenSampleFile(state, path);
  const int writer = ::open(path.c_str(), O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  EXPECT_NE(::fcntl(writer, F_OFD_SETLK, &lock), 0);
  CloseSampleFile(state);
  EXPECT_EQ(::fcntl(writer, F_OFD_SETLK, &lock), 0);
  ::close(writer);
}

TEST_F(SampleReader, OnlyALockConflictRefusesTheFile) {
  const std::string path = directory.Write("data.txt", kSample);
  const struct {
    int error;
    bool refused;
  } failures[] = {{EAGAIN, true}, {EACCES, true}, {ENOLCK, false}, {EINVAL, false}};
  for (const auto& failure : failures) {
    gLockError = failure.error;
    gRefusedLocks = 0;
    bool refused = false;
    try {
      LoadFile(path);
      CloseSampleFile(state);
    } catch (const EInOutError& error) {
      refused = true;
      EXPECT_EQ(error.code(), 32) << std::strerror(failure.error);
    }
    gLockError = 0;
    if (gRefusedLocks == 0) GTEST_SKIP() << "the reader's calls to fcntl do not come through this program's";
    EXPECT_EQ(refused, failure.refused) << std::strerror(failure.error);
  }
  ExpectNewUpTo(50, 50);
}

TEST_F(SampleReader, ReadsAFileOpenedAsStandardInput) {
  const std::string path = directory.Write("data.txt", kSample);
  const int input = ::dup(0);
  ::close(0);  // the file gets descriptor 0, as when the program starts with its input closed
  LoadFile(path);
  EXPECT_TRUE(state.DataFile.IsOpen());
  CloseSampleFile(state);
  EXPECT_EQ(::fcntl(0, F_GETFD), -1) << "closing releases descriptor 0";
  ::dup2(input, 0);
  ::close(input);
  ExpectNewUpTo(50, 50);
}

// With descriptor 0 free a file written whole, and then read as a stream,
// takes it like any other descriptor.
TEST(PosixFiles, WritesAndStreamsAFileOnDescriptorZero) {
  const testing::TemporaryDirectory directory;
  const std::string path = testing::PathText(directory.path() / "written.txt");
  const int input = ::dup(0);
  ::close(0);
  const int written = platform::WriteWholeFile(path, "whole");
  platform::FileHandle stream = platform::kNoFile;
  const int opened = platform::OpenStream(path, stream);
  char buffer[16];
  int error = 0;
  const std::ptrdiff_t read = opened == 0 ? platform::ReadFile(stream, buffer, sizeof buffer, error) : 0;
  if (opened == 0) platform::CloseFile(stream);
  ::dup2(input, 0);
  ::close(input);
  EXPECT_EQ(written, 0) << std::strerror(written);
  EXPECT_EQ(opened, 0) << std::strerror(opened);
  EXPECT_EQ(stream, 0);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<std::ptrdiff_t>(read, 0))), "whole");
}

int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

TEST_F(SampleReader, RepeatedFailedLoadsReopenAndHoldOneDescriptorAtMost) {
  const std::string path = directory.Write("data.txt", WithLine(8, kSample, "bad\r\n"));
  const int before = OpenDescriptors();
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_THROW(LoadFile(path), EConvertError);
    EXPECT_EQ(state.LoopIndex, 7);
    EXPECT_EQ(state.LineBuffer, "bad");
  }
  EXPECT_EQ(OpenDescriptors(), before + 1);
}

TEST_F(SampleReader, ADeviceErrorWhileReadingIsAReadFault) {
  // Reading the process's own memory from address 0 fails with EIO.
  try {
    OpenSampleFile(state, "/proc/self/mem");
  } catch (const EInOutError&) {
    GTEST_SKIP() << "this system does not open /proc/self/mem";
  }
  try {
    ReadSampleLine(state);
    GTEST_SKIP() << "this system reads address 0 of /proc/self/mem";
  } catch (const EInOutError& failure) {
    EXPECT_EQ(failure.code(), 30);
    EXPECT_STREQ(failure.what(), "I/O error 30");
  }
  ReadSampleLine(state);
  EXPECT_EQ(state.LineBuffer, "") << "the error is consumed; the file reads as ended";
}

// Root reads every file, by its capabilities to override permissions;
// while an object of this class lives, the calling thread has them no longer
// in force, so a file's permissions hold for it as for any user. They stay
// permitted and come back at the end.
class PermissionsHold {
 public:
  PermissionsHold() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionsHold() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

  // Whether permissions now hold for this thread: a user's never override
  // them.
  bool Hold() const { return lowered_ || ::geteuid() != 0; }

 private:
  __user_cap_header_struct header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool lowered_ = false;
};

TEST_F(SampleReader, UnreadableFileIsAccessDenied) {
  const std::string path = directory.Write("data.txt", kSample);
  ::chmod(path.c_str(), 0);
  const PermissionsHold permissions;
  ASSERT_TRUE(permissions.Hold()) << "root cannot set its capabilities aside";
  try {
    LoadFile(path);
    FAIL();
  } catch (const EInOutError& failure) {
    EXPECT_EQ(std::string(failure.what()), "File access denied");
  }
}

}  // namespace
}  // namespace pairstat
