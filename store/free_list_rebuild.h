// Rebuilding the free list of a data file that the log-on check found
// damaged (out of range, in a loop, or not as long as its count says).
//
// The free records are those from 1 on whose first 4 bytes are not 0;
// every other byte of every record stays as it is.  The new chain runs
// from the highest free record down to the lowest, as if they had been
// freed in ascending order: each links to the free record below it, the
// lowest holds -1, FreeListHead is the highest and FreeCount their number.
#pragma once

#include "store/record_file.h"

namespace store {

// The file must be open; it is flushed at the end.  An I/O failure is the
// file layer's fatal error.
void RebuildFreeList(DataFileControl& file);

}  // namespace store
