// The point store's count of its memory against the heap's: a program of
// its own, since it counts every allocation through its own operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "chart/point_store.h"
#include "tests/support/replaced_allocation.h"

namespace {

// The bytes asked for and not yet given back. Each allocation carries its
// size in front of it, so that a delete without a size can give it back.
std::atomic<std::size_t> gLiveBytes{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* AllocateForTest(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  gLiveBytes += size;
  return block + kHeader;
}

void FreeForTest(void* pointer) noexcept {
  if (pointer == nullptr) return;
  unsigned char* const block = static_cast<unsigned char*>(pointer) - kHeader;
  gLiveBytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

namespace pairstat::chart {
namespace {

// Without labels, whose short texts live inside the store's own list of
// them, every byte the store holds is one it asked the heap for.
TEST(PointStoreMemory, IsEveryByteTheStoreHolds) {
  for (const int shape : {0, 1, 2}) {
    const std::size_t before = gLiveBytes;
    {
      PointStore store;
      for (int i = 0; i < 5000; ++i) {
        const double x = shape == 0 ? i : shape == 1 ? 5000 - i : (i * 7919) % 1000;
        store.InsertAscending(x, i, i % 300 < 150 ? clRed : clBlue, "");
      }
      EXPECT_EQ(gLiveBytes - before, store.MemoryBytes()) << "shape " << shape;
    }
    EXPECT_EQ(gLiveBytes, before) << "shape " << shape << ": all given back";
  }
}

// With labels the count is the labels' own bytes and each one's string,
// and the list of them may hold room for a few more strings.
TEST(PointStoreMemory, WithLabelsCountsThemButNoMore) {
  const std::size_t before = gLiveBytes;
  PointStore store;
  std::size_t labels = 0;
  for (int i = 0; i < 3000; ++i) {
    const bool labelled = i % 10 == 0;
    store.InsertAscending(i, i, clRed, labelled ? "a label longer than a short string's room " + std::to_string(i) : "");
    labels += labelled ? 1 : 0;
  }
  const std::size_t held = gLiveBytes - before;
  EXPECT_LE(store.MemoryBytes(), held);
  EXPECT_GE(store.MemoryBytes() + labels * (sizeof(std::string) + 1), held);
}

}  // namespace
}  // namespace pairstat::chart
