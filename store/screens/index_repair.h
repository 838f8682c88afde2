// Index repair, "Repair index files": rebuilds both index files from the
// data file, which must be open, in a window that shows its progress.  A
// kill at any moment leaves each index either as it was or rebuilt.
#pragma once

namespace store {

// Leaves NameIndex and NumberIndex open and flushed (their open flags
// set), and returns true; "Successful completion....." is drawn only once
// both are renamed into place and the directory is committed.  When a new
// index cannot be made, or a write, commit or rename fails on the way (a
// full disk, a disk error), the window says why, and the session goes on
// with the files under the real names: the indexes that were open before
// are open again, whole as they were (or, renamed before the failure, the
// new one), and the result is false.  CurrentAccount and CurrentRecordNumber hold the
// last record read.
bool RepairIndexes();

}  // namespace store
