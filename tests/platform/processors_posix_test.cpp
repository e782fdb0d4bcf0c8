// The processors on POSIX: the process's affinity, else what the system
// counts, and at least one and at most kMostProcessors whatever they say.

#include "platform/processors.h"

#include <dlfcn.h>
#include <sched.h>
#include <sys/sysinfo.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
// While set, the affinity cannot be read and the system counts this many
// processors.
std::atomic<bool> gFaked{false};
std::atomic<int> gFakedCount{0};
}  // namespace

// Every call of the test program comes here, the library's included.
extern "C" int sched_getaffinity(pid_t pid, size_t size, cpu_set_t* set) {
  if (gFaked) return -1;
  using Call = int (*)(pid_t, size_t, cpu_set_t*);
  static const auto next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "sched_getaffinity"));
  return next(pid, size, set);
}

extern "C" int get_nprocs() {
  if (gFaked) return gFakedCount;
  using Call = int (*)();
  static const auto next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "get_nprocs"));
  return next();
}

namespace pairstat::platform {
namespace {

TEST(Processors, TheAffinityCounts) {
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
  EXPECT_EQ(ProcessorsAvailable(), CPU_COUNT(&set));
}

TEST(Processors, WithoutAnAffinityWhatTheSystemCountsHeldToItsBounds) {
  const struct {
    int counted, available;
  } cases[] = {{6, 6}, {0, 1}, {-1, 1}, {5000, kMostProcessors}};
  for (const auto& c : cases) {
    gFakedCount = c.counted;
    gFaked = true;
    const int available = ProcessorsAvailable();
    const unsigned reported = std::thread::hardware_concurrency();
    gFaked = false;
    if (c.counted == 6 && reported != 6) GTEST_SKIP() << "the C++ library does not count through get_nprocs";
    EXPECT_EQ(available, c.available) << c.counted << " counted";
  }
}

}  // namespace
}  // namespace pairstat::platform
