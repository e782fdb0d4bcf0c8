#pragma once
// For a test program of its own that watches the heap: replaces the global
// operator new and delete, all but the aligned forms, with the program's
// AllocateForTest (which throws std::bad_alloc) and FreeForTest. The nothrow
// forms are replaced too: a library's block from an operator new left as it
// was, given back through a replaced delete, is a mismatch that the
// sanitizer build reports (std::stable_sort takes its buffer from the
// nothrow new). Included by one source file of the program.

#include <cstddef>
#include <new>

void* AllocateForTest(std::size_t size);
void FreeForTest(void* block) noexcept;

void* operator new(std::size_t size) { return AllocateForTest(size); }
void* operator new[](std::size_t size) { return AllocateForTest(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return AllocateForTest(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* block) noexcept { FreeForTest(block); }
void operator delete[](void* block) noexcept { FreeForTest(block); }
void operator delete(void* block, std::size_t) noexcept { FreeForTest(block); }
void operator delete[](void* block, std::size_t) noexcept { FreeForTest(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { FreeForTest(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { FreeForTest(block); }
