// The page cache of an index being rebuilt: large enough that a whole
// index of the largest congregation stays in memory while its keys are
// entered one by one, and written once at the end, in page order.
//
// An index file whose control is held here (HoldInRepairCache) has all its
// pages here and none in the page cache; the operations of page_cache.h
// hand such a file over to this cache.  At most two files are
// held at a time (the two indexes of the account files).
//
// The cache takes memory as it needs it, up to RepairCacheBytes.  When
// that is reached, the pages not used for a while are written back (in
// page order) and their room reused, so a larger index is still built
// correctly, only with more writes.  A PageSlot returned stays valid while
// fewer than kPageSlots other pages are fetched, as in the normal cache.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/page_cache.h"

namespace store::detail {

// 16 MiB: an index of 100,000 accounts needs about 5.  Tests lower it to
// see a larger index built.
extern size_t RepairCacheBytes;

// From now on the pages of this (newly made, still empty) index file are
// held in the repair cache.
void HoldInRepairCache(DataFileControl& file);
// Writes back the file's changed pages and gives the file back to the
// normal cache; when no file is held any more, the memory is given back.
void ReleaseFromRepairCache(DataFileControl& file);
bool IsInRepairCache(const DataFileControl& file);
// Forgets every page held, unwritten, and gives the memory back (a fresh
// start of the access layer).
void ForgetRepairCache();

// The operations of page_cache.h for a file held here.
PageSlot& RepairFetchPage(DataFileControl& file, int32_t n);
PageSlot& RepairNewPage(DataFileControl& file, int32_t n);
bool IsRepairPageCached(const DataFileControl& file, int32_t n);
void RepairDropPage(const DataFileControl& file, int32_t n);
void RepairWriteBackPages(DataFileControl& file);

}  // namespace store::detail
