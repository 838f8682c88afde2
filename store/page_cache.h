// The page cache of the index files: pages of both indexes in the slots
// the working set makes room for (working_set.h), from kPageSlots up to
// kMostPageSlots.
//
// A page is found by its file and page number in constant time, through a
// table of buckets fixed at start-up.  A page not in the cache takes a
// slot that holds no page; when every slot holds one, the cache first
// grows by a chunk of slots, and at its bound the least recently used slot
// is reused, its page written back first when it was changed.  So the
// cache holds no more slots than the index files have pages held at once,
// and changed pages reach the disk only when their slot is reused, or when
// their index is flushed or closed (WriteBackPages).  An index being
// rebuilt has its pages in the repair cache instead (repair_cache.h), to
// which these operations hand it.
//
// A PageSlot returned by FetchPage or NewPage stays valid while fewer than
// kPageSlots other pages are fetched: the least recently used slot is never
// one of the last pages used.  The tree operations touch far fewer pages
// than that in one call, and fetch again where they loop.
//
// Invariants, asserted: a slot that holds a page (Owner set) has the room
// of its own place in the working set, and is found under its bucket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "store/record_file.h"
#include "store/working_set.h"

namespace store {

// Starts the indexed-file layer: reserves its working set, with the cache
// empty; the program calls it once at start.  When the memory cannot be
// had, that is fatal error 1005.  Calling it again forgets every page held
// in the cache, unwritten, and reserves the working set anew (a fresh
// start, for tests).  Operations that need the working set reserve it
// themselves if the program has not.
void StartAccessLayer();

namespace detail {

struct PageSlot {
  DataFileControl* Owner = nullptr;  // nullptr: slot unused
  int32_t Page = 0;
  bool Changed = false;
  uint64_t LastUse = 0;  // kept by the repair cache
  uint8_t* Bytes = nullptr;
};

// Page n of an index file, read from the disk when it is not held.
PageSlot& FetchPage(DataFileControl& file, int32_t n);
// A slot for page n of an index file, all bytes 0 and marked changed.
PageSlot& NewPage(DataFileControl& file, int32_t n);
bool IsPageCached(const DataFileControl& file, int32_t n);
// Forgets page n without writing it (the page has been freed).
void DropPage(const DataFileControl& file, int32_t n);
// Writes every changed page of the file, then forgets all its pages.
void WriteBackPages(DataFileControl& file);

// Writes changed pages of one file, given in ascending page order, in as
// few transfers as runs of consecutive pages allow; they are then no
// longer changed.  Both caches write back through it.
void WritePagesInOrder(DataFileControl& file, std::span<PageSlot* const> pages);

// Slots of the page cache that hold a page.
int PagesHeld();

}  // namespace detail
}  // namespace store
