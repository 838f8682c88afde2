// Index repair, "Repair index files": rebuilds both index files from the
// data file, which must be open, in a window that shows its progress.  A
// kill at any moment leaves each index either as it was or rebuilt.
#pragma once

namespace store {

// Leaves NameIndex and NumberIndex open and flushed (their open flags
// set), and returns true.  When a new index cannot be made, the window
// says why, and the session goes on as it was: the indexes that were open
// before are open again under their own names, whole as they were, and
// the result is false.  CurrentAccount and CurrentRecordNumber hold the
// last record read.
bool RepairIndexes();

}  // namespace store
