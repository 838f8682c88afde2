// Index repair, "Repair index files": rebuilds both index files from the
// data file, which must be open, in a window that shows its progress.  A
// kill at any moment leaves each index either as it was or rebuilt.
#pragma once

namespace store {

// Leaves NameIndex and NumberIndex open and flushed (their open flags
// set), or closed with their flags false when one could not be made;
// CurrentAccount and CurrentRecordNumber hold the last record read.
void RepairIndexes();

}  // namespace store
