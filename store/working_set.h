// The memory of the indexed-file layer.  Reserved once when the program
// starts: one work buffer as large as a page of the longest key, which
// serves for reading and writing header and free records; the first
// kPageSlots slots of the page cache, each of the same size; and a
// read-ahead window of 256 KiB for data records read one after another
// (walks over the data file read it in pieces of that size instead of
// record by record).  All of it is touched when it is reserved, so that
// its memory is the program's from the start and the first walk pays no
// faults for it.
//
// The page cache grows beyond its first slots only while the index files
// need more pages held at once, kPageSlotsPerChunk slots at a time, and
// never beyond kPageCacheBytes, fixed at start-up: 4 MiB, 2,405 slots, as
// many pages as the name index of about 100,000 accounts has and far more
// than both indexes of a congregation.  Its size therefore follows the
// index files up to that bound and then stays flat however many accounts
// there are.  A further chunk that cannot be had is no error: the cache
// then goes on with the slots it has.
//
// Changed pages reach the disk when their slot is reused or their index is
// flushed or closed.  A larger cache writes fewer of them between two
// flushes, and in another order, but the files after a flush hold the same
// bytes whatever the cache's size: every change of a page ends up in the
// file either way.  A crash between two flushes may leave an index whose
// pages on disk are of different moments; the mark of index changes
// (change_mark.h) left by the first change of a task makes the next log-on
// rebuild both indexes, so that this was already covered with 37 slots.
//
// The page cache stands on it (page_cache.h), as do the record files, which
// use the work buffer and the window: they need nothing of the page cache,
// which reads and writes its pages through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "store/index_page.h"  // kMaxPageLength

namespace store {

struct DataFileControl;

// The slots reserved at start-up: the fewest the page cache ever has.
constexpr int kPageSlots = 37;
// The bound of the page cache's memory, and the slots it makes room for.
constexpr size_t kPageCacheBytes = 4 * 1024 * 1024;
constexpr int kPageSlotsPerChunk = 64;
constexpr int kPageSlotChunks = static_cast<int>((kPageCacheBytes / kMaxPageLength - kPageSlots) / kPageSlotsPerChunk);
constexpr int kMostPageSlots = kPageSlots + kPageSlotChunks * kPageSlotsPerChunk;
static_assert(static_cast<size_t>(kMostPageSlots) * kMaxPageLength <= kPageCacheBytes);

constexpr int kReadAheadLength = 256 * 1024;

// How the working set is allocated: memory that ::operator delete gives
// back, or nullptr when there is none (tests replace it to see error 1005,
// or a page cache that cannot grow).
extern void* (*AllocateWorkingSet)(size_t bytes);

namespace detail {

// Gives back the working set and reserves it anew, with the read-ahead
// window empty and the page cache at its first kPageSlots slots; memory
// that cannot be had is fatal error 1005.
void ReserveWorkingSet();

// Reserves the working set unless it is reserved.
void EnsureStarted();

// kMaxPageLength bytes.
std::span<uint8_t> WorkBuffer();

// Slots of the page cache that have their room: kPageSlots at start, up to
// kMostPageSlots.
int PageSlotsReserved();
// Room for kPageSlotsPerChunk more slots; false at the bound or when the
// memory cannot be had.
bool ReserveMorePageSlots();
// The kMaxPageLength bytes of slot i (0..PageSlotsReserved()-1).
uint8_t* PageSlotMemory(int i);

// Data records held after the one last read, while a data file is read in
// record order.  Writes to the file update what it holds, so it always
// shows the file as written.
struct ReadAheadWindow {
  const DataFileControl* Owner = nullptr;  // the file last read, or nullptr
  int32_t LastRead = -1;
  int32_t First = 0;  // the records held: First .. First + Count - 1
  int32_t Count = 0;
  uint8_t* Bytes = nullptr;  // kReadAheadLength bytes
};
ReadAheadWindow& ReadAhead();

}  // namespace detail
}  // namespace store
