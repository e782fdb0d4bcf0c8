// The stoppable reader on POSIX: bytes as they come, the end of the
// stream, a Stop from another thread, and no descriptor left behind.

#include "platform/stoppable_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace pairstat::platform {
namespace {

int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

// A pipe whose read end the reader reads.
struct Pipe {
  Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
  ~Pipe() {
    for (const int end : ends)
      if (end >= 0) ::close(end);
  }
  void CloseWriteEnd() {
    ::close(ends[1]);
    ends[1] = -1;
  }
  int ends[2] = {-1, -1};
};

std::string ReadOnce(StoppableReader& reader) {
  char buffer[64];
  int error = 0;
  const std::ptrdiff_t count = reader.Read(buffer, sizeof buffer, error);
  EXPECT_GE(count, 0) << error;
  return std::string(buffer, static_cast<std::size_t>(std::max<std::ptrdiff_t>(count, 0)));
}

TEST(StoppableReader, ReadsWhatComesUntilTheStreamEnds) {
  Pipe pipe;
  StoppableReader reader(pipe.ends[0]);
  ASSERT_EQ(::write(pipe.ends[1], "names\n", 6), 6);
  EXPECT_EQ(ReadOnce(reader), "names\n");
  pipe.CloseWriteEnd();
  EXPECT_EQ(ReadOnce(reader), "");
  EXPECT_FALSE(reader.stopped());
}

// The state of a thread of this process, as the system tells it: 'S'
// while it sleeps in a call that waits.
char ThreadState(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t name = line.rfind(')');
  return name == std::string::npos || name + 2 >= line.size() ? '?' : line[name + 2];
}

TEST(StoppableReader, AStopFromAnotherThreadEndsAWaitingRead) {
  Pipe pipe;  // its writer stays open and silent after one line
  StoppableReader reader(pipe.ends[0]);
  ASSERT_EQ(::write(pipe.ends[1], "first\n", 6), 6);
  std::atomic<pid_t> waiter{0};
  std::string first, read = "unset";
  std::thread waiting([&] {
    first = ReadOnce(reader);
    waiter = ::gettid();
    read = ReadOnce(reader);  // waits: nothing more comes
  });
  // The Stop comes while the second read sleeps in its wait.
  while (waiter == 0) std::this_thread::yield();
  while (ThreadState(waiter) != 'S') std::this_thread::yield();
  reader.Stop();
  waiting.join();
  EXPECT_EQ(first, "first\n");
  EXPECT_EQ(read, "");
  EXPECT_TRUE(reader.stopped());
  ASSERT_EQ(::write(pipe.ends[1], "late", 4), 4);
  EXPECT_EQ(ReadOnce(reader), "") << "every later read ends at once";
}

TEST(StoppableReader, LeavesNoDescriptorOpenAndTheStreamAsItWas) {
  Pipe pipe;
  const int before = OpenDescriptors();
  {
    StoppableReader reader(pipe.ends[0]);
    reader.Stop();
  }
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_NE(::fcntl(pipe.ends[0], F_GETFD), -1) << "the stream is not the reader's to close";
}

}  // namespace
}  // namespace pairstat::platform
