// The memory of the indexed-file layer, reserved once when the program
// starts: the room of the page cache's 37 slots (each as large as a page of
// the longest key), one work buffer of the same size, which serves for
// reading and writing header and free records, and a read-ahead window of
// 64 KiB for data records read one after another (walks over the data file
// read it in large pieces instead of record by record).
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

constexpr int kPageSlots = 37;
constexpr int kReadAheadLength = 64 * 1024;

// How the working set is allocated: memory that ::operator delete gives
// back, or nullptr when there is none (tests replace it to see error 1005).
extern void* (*AllocateWorkingSet)(size_t bytes);

namespace detail {

// Gives back the working set and reserves it anew, with the read-ahead
// window empty; memory that cannot be had is fatal error 1005.
void ReserveWorkingSet();

// Reserves the working set unless it is reserved.
void EnsureStarted();

// kMaxPageLength bytes.
std::span<uint8_t> WorkBuffer();

// The kMaxPageLength bytes of slot i (0..kPageSlots-1) of the page cache.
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
