// The working set of the indexed-file layer, fixed when the program starts:
// a cache of 37 index pages shared by both indexes (each slot as large as a
// page of the longest key), one work buffer of the same size, which serves
// for reading and writing header and free records, and a read-ahead window
// of 64 KiB for data records read one after another (walks over the data
// file read it in large pieces instead of record by record).
//
// A page not in the cache takes the least recently used slot; a changed
// page in that slot is written back first.  So changed pages reach the
// disk only when their slot is reused, or when their index is flushed or
// closed (WriteBackPages).  An index being rebuilt has its pages in the
// repair cache instead (repair_cache.h), to which these operations hand it.
//
// A PageSlot returned by FetchPage or NewPage stays valid while fewer than
// kPageSlots other pages are fetched: the least recently used slot is never
// one of the last pages used.  The tree operations touch far fewer pages
// than that in one call, and fetch again where they loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "store/record_file.h"

namespace store {

constexpr int kPageItems = 72;
constexpr int kMaxKeyLen = 15;
constexpr int kMaxPageLength = 5 + kPageItems * (kMaxKeyLen + 9);
constexpr int kPageSlots = 37;
constexpr int kReadAheadLength = 64 * 1024;

// Reserves the working set: the program calls it once at start.  When the
// memory cannot be had, that is fatal error 1005.  Calling it again gives
// back the working set, with every page held in the cache unwritten, and
// reserves it anew (a fresh start, for tests).  Operations that need the
// working set start it themselves if the program has not.
void StartAccessLayer();

// How the working set is allocated: memory that ::operator delete gives
// back, or nullptr when there is none (tests replace it to see error 1005).
extern void* (*AllocateWorkingSet)(size_t bytes);

namespace detail {

struct PageSlot {
  DataFileControl* Owner = nullptr;  // nullptr: slot unused
  int32_t Page = 0;
  bool Changed = false;
  uint64_t LastUse = 0;
  uint8_t* Bytes = nullptr;
};

void EnsureStarted();

// kMaxPageLength bytes.
std::span<uint8_t> WorkBuffer();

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

// Page n of an index file, read from the disk when it is not held.
PageSlot& FetchPage(DataFileControl& file, int32_t n);
// A slot for page n of an index file, all bytes 0 and marked changed.
PageSlot& NewPage(DataFileControl& file, int32_t n);
bool IsPageCached(const DataFileControl& file, int32_t n);
// Forgets page n without writing it (the page has been freed).
void DropPage(const DataFileControl& file, int32_t n);
// Writes every changed page of the file, then forgets all its pages.
void WriteBackPages(DataFileControl& file);

}  // namespace detail
}  // namespace store
