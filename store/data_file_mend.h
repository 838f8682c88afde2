// Mending the damage of a data file that the log-on check found, once it
// has been said.
//
// A damaged free list (out of range, in a loop, or not as long as its
// count says) is rebuilt.  The free records are those from 1 on whose first 4 bytes are not 0;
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

// A file cut in the middle of a record loses the part of that record: it
// counts for no record and the next record appended would cover it, so
// the file is cut to its whole records and committed, lest every log-on
// find it cut short again.
void DropPartialRecord(DataFileControl& file);

}  // namespace store
