// The memory of the indexed-file layer: its reservation, the work buffer,
// the room of the page cache and the read-ahead window.
#include "store/working_set.h"

#include <cassert>
#include <new>

#include "store/access_error.h"

namespace store {

namespace {

void* AllocateFromHeap(size_t bytes) { return ::operator new(bytes, std::nothrow); }

// The work buffer, then the slots of the page cache, then the window.
uint8_t* workingSet = nullptr;
detail::ReadAheadWindow readAhead;

constexpr size_t kWorkingSetLength = static_cast<size_t>(kPageSlots + 1) * kMaxPageLength + kReadAheadLength;

}  // namespace

void* (*AllocateWorkingSet)(size_t bytes) = AllocateFromHeap;

namespace detail {

void ReserveWorkingSet() {
  readAhead = ReadAheadWindow{nullptr, -1, 0, 0, nullptr};
  ::operator delete(workingSet);
  workingSet = nullptr;
  void* memory = AllocateWorkingSet(kWorkingSetLength);
  if (memory == nullptr) {
    OperationScope scope("StartAccessLayer");
    FatalError(kErrorNoPageStack, {}, 0);
  }
  workingSet = static_cast<uint8_t*>(memory);
  readAhead.Bytes = workingSet + static_cast<size_t>(kPageSlots + 1) * kMaxPageLength;
}

void EnsureStarted() {
  if (workingSet == nullptr) ReserveWorkingSet();
}

std::span<uint8_t> WorkBuffer() {
  EnsureStarted();
  return {workingSet, static_cast<size_t>(kMaxPageLength)};
}

uint8_t* PageSlotMemory(int i) {
  assert(i >= 0 && i < kPageSlots);
  EnsureStarted();
  return workingSet + static_cast<size_t>(i + 1) * kMaxPageLength;
}

ReadAheadWindow& ReadAhead() {
  EnsureStarted();
  return readAhead;
}

}  // namespace detail
}  // namespace store
