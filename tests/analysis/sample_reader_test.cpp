#include "analysis/sample_reader.h"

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
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temporary_directory.h"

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

using testing::SampleFileText;
using testing::TemporaryDirectory;

constexpr Extended kOld = -7;  // what the arrays hold before a load

const std::vector<std::string> kX = testing::NumberColumn([](int i) { return i; });
const std::vector<std::string> kY = testing::NumberColumn([](int i) { return 2 * i + 1; });

class SampleReader : public ::testing::Test {
 protected:
  SampleReader() {
    for (int i = 1; i <= SampleSize; ++i) state.SampleX[i] = state.SampleY[i] = kOld;
    state.LineBuffer = "before";
  }

  // Opens and reads the file holding bytes, as the load command does.
  void Load(std::string_view bytes) { LoadFile(directory.Write("data.txt", bytes)); }
  void LoadFile(const std::string& path) {
    OpenSampleFile(state, path);
    ReadSample(state);
  }

  // How many leading elements of x and y hold the new sample, the rest old.
  void ExpectNewUpTo(int newX, int newY) {
    for (int i = 1; i <= SampleSize; ++i) {
      EXPECT_EQ(state.SampleX[i], i <= newX ? Extended(i) : kOld) << "x" << i;
      EXPECT_EQ(state.SampleY[i], i <= newY ? Extended(2 * i + 1) : kOld) << "y" << i;
    }
  }

  TemporaryDirectory directory;
  ProgramState state;
};

class LineEndsThatRead : public SampleReader, public ::testing::WithParamInterface<std::string> {};

TEST_P(LineEndsThatRead, FillTheWholeSample) {
  Load(GetParam());
  CloseSampleFile(state);
  ExpectNewUpTo(50, 50);
  EXPECT_EQ(state.LoopIndex, 51);
  EXPECT_EQ(state.LineBuffer, "101");
}

std::string WithoutLastLineEnd(std::string text) {
  text.resize(text.size() - 2);
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineEndsThatRead,
    ::testing::Values(SampleFileText(kX, kY), SampleFileText(kX, kY, "\r"),
                      WithoutLastLineEnd(SampleFileText(kX, kY)),
                      SampleFileText(kX, kY) + "junk\r\n\x1A more junk",
                      // An LF that follows no CR is part of the header line.
                      "\n\nhead\n\r\n" + SampleFileText(kX, kY).substr(SampleFileText(kX, kY).find("\r\n") + 2),
                      // A header longer than the read buffer, its CR LF split by a refill.
                      std::string(65535, 'h') + SampleFileText(kX, kY),
                      // The last digit alone in the last read.
                      std::string(65537 - WithoutLastLineEnd(SampleFileText(kX, kY)).size(), 'h') +
                          WithoutLastLineEnd(SampleFileText(kX, kY))));

struct FailingFile {
  const char* name;
  std::string bytes;
  std::string message;
  int loopIndex;  // the failing element
  int newX, newY;
  std::string lineBuffer;
};

void PrintTo(const FailingFile& c, std::ostream* os) { *os << c.name; }

class FilesThatFail : public SampleReader, public ::testing::WithParamInterface<FailingFile> {};

TEST_P(FilesThatFail, StopAtTheFailingElement) {
  const FailingFile& c = GetParam();
  try {
    Load(c.bytes);
    FAIL() << "the file was read";
  } catch (const EConvertError& failure) {
    EXPECT_EQ(std::string(failure.what()), c.message);
  }
  EXPECT_EQ(state.LoopIndex, c.loopIndex);
  EXPECT_EQ(state.LineBuffer, c.lineBuffer);
  ExpectNewUpTo(c.newX, c.newY);
  EXPECT_TRUE(state.DataFile.IsOpen()) << "a failed read leaves the file open";
}

std::string WithLine(int lineNumber, const std::string& text, const std::string& replacement) {
  std::string result;
  std::size_t start = 0;
  for (int line = 1; line < lineNumber; ++line) start = text.find("\r\n", start) + 2;
  return text.substr(0, start) + replacement + text.substr(start);
}

const std::string kSample = SampleFileText(kX, kY);
const std::string kEmpty = "'' is not a valid floating point value";

INSTANTIATE_TEST_SUITE_P(
    Files, FilesThatFail,
    ::testing::Values(
        FailingFile{"LineFeedsOnly", SampleFileText(kX, kY, "\n"), kEmpty, 1, 0, 0, ""},
        FailingFile{"CrCrLf", SampleFileText(kX, kY, "\r\r\n"), kEmpty, 1, 0, 0, ""},
        FailingFile{"EmptyFile", "", kEmpty, 1, 0, 0, ""},
        FailingFile{"CtrlZAtLine30", WithLine(30, kSample, "\x1A"), kEmpty, 29, 28, 0, ""},
        FailingFile{"CtrlZEndsMoreThanTheBufferHolds", WithLine(30, kSample, "29\x1A" + std::string(70000, ' ') + "\r\n"),
                    kEmpty, 30, 29, 0, ""},
        FailingFile{"BadX7", WithLine(8, kSample, "7,5\r\n"),
                    "'7,5' is not a valid floating point value", 7, 6, 0, "7,5"},
        FailingFile{"BadLastY", WithoutLastLineEnd(kSample) + "x\r\n",
                    "'101x' is not a valid floating point value", 50, 50, 49, "101x"},
        FailingFile{"BlanksQuoted", WithLine(2, kSample, " 1 2 \r\n"),
                    "' 1 2 ' is not a valid floating point value", 1, 0, 0, " 1 2 "}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(SampleReader, MissingSeparatorShiftsTheYLines) {
  std::string text = kSample;
  const std::size_t separator = text.find("\r\n", text.find("\r\n50\r\n") + 2) + 2;
  text.erase(separator, text.find("\r\n", separator) + 2 - separator);
  EXPECT_THROW(Load(text), EConvertError);
  EXPECT_EQ(state.LoopIndex, 50);
  for (int i = 1; i <= 49; ++i) EXPECT_EQ(state.SampleY[i], Extended(2 * (i + 1) + 1)) << i;
  EXPECT_EQ(state.SampleY[50], kOld);
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(state.SampleX[i], Extended(i));
}

// With LF alone accepted as a line end too, every rule but that one stays:
// CR LF is one line end, a CR alone is one, a byte 26 ends the file.
class LineEndsWithLineFeed : public SampleReader, public ::testing::WithParamInterface<std::string> {};

TEST_P(LineEndsWithLineFeed, FillTheWholeSample) {
  state.LineEnds = LineEnds::CrLfCrOrLf;
  Load(GetParam());
  CloseSampleFile(state);
  ExpectNewUpTo(50, 50);
  EXPECT_EQ(state.LineBuffer, "101");
}

// Line ends that change from line to line: LF, CR LF, CR, in turn.
std::string MixedLineEnds(const std::string& crLf) {
  std::string mixed;
  int line = 0;
  for (std::size_t start = 0, end; (end = crLf.find("\r\n", start)) != std::string::npos; start = end + 2)
    mixed += crLf.substr(start, end - start) + (++line % 3 == 0 ? "\n" : line % 3 == 1 ? "\r\n" : "\r");
  return mixed;
}

INSTANTIATE_TEST_SUITE_P(Files, LineEndsWithLineFeed,
                         ::testing::Values(SampleFileText(kX, kY, "\n"), SampleFileText(kX, kY),
                                           SampleFileText(kX, kY, "\r"), MixedLineEnds(SampleFileText(kX, kY)),
                                           SampleFileText(kX, kY, "\n") + "junk\n\x1A more",
                                           // An LF split from its CR by a refill of the buffer.
                                           std::string(65535, 'h') + SampleFileText(kX, kY)));

TEST_F(SampleReader, WithLineFeedsAcceptedAnEmptyLineStaysALine) {
  state.LineEnds = LineEnds::CrLfCrOrLf;
  // CR LF LF: the end of the header, then an empty line for x1.
  try {
    Load("head\r\n\n" + kSample.substr(kSample.find("\r\n") + 2));
    FAIL() << "the file was read";
  } catch (const EConvertError& failure) {
    EXPECT_EQ(std::string(failure.what()), kEmpty);
  }
  EXPECT_EQ(state.LoopIndex, 1);
}

struct RefusedOpening {
  const char* name;
  std::function<std::string(const TemporaryDirectory&)> make;  // returns the path
  std::string message;
};

void PrintTo(const RefusedOpening& c, std::ostream* os) { *os << c.name; }

class OpeningsThatFail : public SampleReader, public ::testing::WithParamInterface<RefusedOpening> {};

TEST_P(OpeningsThatFail, LeaveEverythingAsItWas) {
  const std::string path = GetParam().make(directory);
  try {
    LoadFile(path);
    FAIL() << "the file was opened";
  } catch (const EInOutError& failure) {
    EXPECT_EQ(std::string(failure.what()), GetParam().message);
  }
  EXPECT_FALSE(state.DataFile.IsOpen());
  EXPECT_EQ(state.LineBuffer, "before");
  ExpectNewUpTo(0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpeningsThatFail,
    ::testing::Values(
        RefusedOpening{"Missing", [](const TemporaryDirectory& d) { return (d.path() / "data.txt").string(); },
                       "File not found"},
        RefusedOpening{"Directory",
                       [](const TemporaryDirectory& d) {
                         std::filesystem::create_directory(d.path() / "data.txt");
                         return (d.path() / "data.txt").string();
                       },
                       "File access denied"},
        RefusedOpening{"Fifo",
                       [](const TemporaryDirectory& d) {
                         const std::string path = (d.path() / "data.txt").string();
                         mkfifo(path.c_str(), 0600);
                         return path;
                       },
                       "File access denied"},
        RefusedOpening{"LinkToDevZero",
                       [](const TemporaryDirectory& d) {
                         std::filesystem::create_symlink("/dev/zero", d.path() / "data.txt");
                         return (d.path() / "data.txt").string();
                       },
                       "File access denied"},
        RefusedOpening{"PathThroughAFile",
                       [](const TemporaryDirectory& d) { return d.Write("file", "x") + "/data.txt"; },
                       "Invalid filename"},
        RefusedOpening{"LinkLoop",
                       [](const TemporaryDirectory& d) {
                         std::filesystem::create_symlink("data.txt", d.path() / "data.txt");
                         return (d.path() / "data.txt").string();
                       },
                       "Invalid filename"}),
    [](const auto& instance) { return std::string(instance.param.name); });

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

TEST_F(SampleReader, ReadsPastTheEndAsEmptyLines) {
  OpenSampleFile(state, directory.Write("data.txt", "only\r"));
  for (const char* expected : {"only", "", ""}) {
    errno = EINTR;  // as an interrupted call before may leave it: no reason to read again
    ReadSampleLine(state);
    EXPECT_EQ(state.LineBuffer, expected);
  }
}

TEST_F(SampleReader, ReadsALineOfAnyLength) {
  const std::string longLine(3'000'000, '7');
  OpenSampleFile(state, directory.Write("data.txt", longLine + "\r\nnext"));
  ReadSampleLine(state);
  EXPECT_EQ(state.LineBuffer, longLine);
  ReadSampleLine(state);
  EXPECT_EQ(state.LineBuffer, "next");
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
