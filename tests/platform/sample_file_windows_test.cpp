// The sample file on Windows: names in UTF-8 of any script, the system's
// error codes, the read share, devices refused at once, and the x87 unit of
// a thread that Windows starts.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/failures.h"
#include "analysis/load_command.h"
#include "analysis/sample_reader.h"
#include "tests/support/sample_reader_fixture.h"

namespace pairstat {
namespace {

using testing::kSample;
using testing::PathText;
using testing::SampleReader;

// A handle of this test on the file, as another program would hold it.
class OtherHolder {
 public:
  OtherHolder(const std::filesystem::path& path, DWORD access, DWORD share)
      : handle_(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~OtherHolder() {
    if (held()) CloseHandle(handle_);
  }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST_F(SampleReader, NamesOfAnyScriptOpen) {
  for (const char* name : {"Иванов.txt", "Ελένη.txt", "李.txt"}) {
    LoadFile(directory.Write(name, kSample));
    CloseSampleFile(state);
    ExpectNewUpTo(50, 50);
  }
}

TEST_F(SampleReader, RefusalsCarryTheSystemsCodes) {
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {"NUL", "File access denied"},                     // a device, never read
      {R"(\\.\PIPE\pairstat-none)", "File not found"},   // no such pipe: no wait
      {"bad\xFFname.txt", "I/O error 123"},              // not UTF-8: no name Windows has
      {PathText(directory.path() / "a<b.txt"), "I/O error 123"},  // a character NTFS forbids
  };
  for (const auto& c : cases) {
    try {
      LoadFile(c.name);
      ADD_FAILURE() << c.name << " was opened";
    } catch (const EInOutError& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message) << c.name;
    }
    EXPECT_FALSE(state.DataFile.IsOpen());
  }
}

TEST_F(SampleReader, FileHeldForWritingIsASharingViolation) {
  const std::filesystem::path path = directory.Write("data.txt", kSample);
  {
    const OtherHolder writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.held());
    try {
      LoadFile(PathText(path));
      FAIL();
    } catch (const EInOutError& failure) {
      EXPECT_EQ(failure.code(), 32);
    }
  }
  // Readers that share reading are welcome, before and while it is open.
  const OtherHolder reader(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  LoadFile(PathText(path));
  EXPECT_TRUE(OtherHolder(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE).held());
  EXPECT_FALSE(OtherHolder(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).held());
  EXPECT_EQ(GetLastError(), 32u);
  CloseSampleFile(state);
  EXPECT_TRUE(OtherHolder(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).held());
}

class TextSink : public LineSink {
 public:
  void Add(std::string_view line) override {
    text += line;
    text += '\n';
  }
  std::string text;
};

struct ThreadLoad {
  unsigned short controlWord = 0;  // after the load
  TextSink report;
};

// Windows starts a thread with a 53-bit significand (0x027F); Wine with
// 64 bits, so the thread takes Windows' word first.
constexpr unsigned short kWindowsThreadControlWord = 0x027F;

DWORD WINAPI LoadTheExample(void* parameter) {
  auto& load = *static_cast<ThreadLoad*>(parameter);
  x87::SetControlWord(kWindowsThreadControlWord);
  ProgramState state;
  try {
    RunLoadCommand(state, load.report, PAIRSTAT_EXAMPLES_DIR "/data.txt");
  } catch (const Failure& failure) {
    load.report.text += failure.what();
  }
  load.controlWord = x87::ControlWord();
  return 0;
}

// A load on a thread that the system started computes in the extended
// format all the same, and leaves the thread's word as it was.
TEST(WindowsThreads, ALoadOnAThreadOfTheSystemGivesTheRecordedReport) {
  ThreadLoad load;
  const HANDLE thread = CreateThread(nullptr, 0, LoadTheExample, &load, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(load.controlWord, kWindowsThreadControlWord) << std::hex << load.controlWord;
  EXPECT_EQ(load.report.text, testing::ReadFile(PAIRSTAT_FIXTURES_DIR "/us-arrests.report"));
}

}  // namespace
}  // namespace pairstat
