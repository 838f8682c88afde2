// The memory of the indexed-file layer: its reservation, the work buffer,
// the room of the page cache and the read-ahead window.
#include "store/working_set.h"

#include <array>
#include <cassert>
#include <cstring>
#include <new>

#include "store/access_error.h"

namespace store {

namespace {

void* AllocateFromHeap(size_t bytes) { return ::operator new(bytes, std::nothrow); }

// The work buffer, then the first slots of the page cache, then the window.
uint8_t* workingSet = nullptr;
// The further slots of the page cache, kPageSlotsPerChunk in each.
std::array<uint8_t*, kPageSlotChunks> slotChunks{};
int chunksReserved = 0;
detail::ReadAheadWindow readAhead;

constexpr size_t kWorkingSetLength = static_cast<size_t>(kPageSlots + 1) * kMaxPageLength + kReadAheadLength;
constexpr size_t kChunkLength = static_cast<size_t>(kPageSlotsPerChunk) * kMaxPageLength;

void GiveBack() {
  for (int c = 0; c < chunksReserved; ++c) ::operator delete(slotChunks[static_cast<size_t>(c)]);
  slotChunks.fill(nullptr);
  chunksReserved = 0;
  ::operator delete(workingSet);
  workingSet = nullptr;
}

}  // namespace

void* (*AllocateWorkingSet)(size_t bytes) = AllocateFromHeap;

namespace detail {

void ReserveWorkingSet() {
  readAhead = ReadAheadWindow{nullptr, -1, 0, 0, nullptr};
  GiveBack();
  void* memory = AllocateWorkingSet(kWorkingSetLength);
  if (memory == nullptr) {
    OperationScope scope("StartAccessLayer");
    FatalError(kErrorNoPageStack, {}, 0);
  }
  workingSet = static_cast<uint8_t*>(memory);
  std::memset(workingSet, 0, kWorkingSetLength);
  readAhead.Bytes = workingSet + static_cast<size_t>(kPageSlots + 1) * kMaxPageLength;
}

void EnsureStarted() {
  if (workingSet == nullptr) ReserveWorkingSet();
}

std::span<uint8_t> WorkBuffer() {
  EnsureStarted();
  return {workingSet, static_cast<size_t>(kMaxPageLength)};
}

int PageSlotsReserved() { return kPageSlots + chunksReserved * kPageSlotsPerChunk; }

bool ReserveMorePageSlots() {
  EnsureStarted();
  if (chunksReserved == kPageSlotChunks) return false;
  void* memory = AllocateWorkingSet(kChunkLength);
  if (memory == nullptr) return false;
  slotChunks[static_cast<size_t>(chunksReserved++)] = static_cast<uint8_t*>(memory);
  return true;
}

uint8_t* PageSlotMemory(int i) {
  assert(i >= 0 && i < PageSlotsReserved());
  EnsureStarted();
  if (i < kPageSlots) return workingSet + static_cast<size_t>(i + 1) * kMaxPageLength;
  const int inChunks = i - kPageSlots;
  return slotChunks[static_cast<size_t>(inChunks / kPageSlotsPerChunk)] +
         static_cast<size_t>(inChunks % kPageSlotsPerChunk) * kMaxPageLength;
}

ReadAheadWindow& ReadAhead() {
  EnsureStarted();
  return readAhead;
}

}  // namespace detail
}  // namespace store
