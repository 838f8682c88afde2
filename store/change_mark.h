// The mark of index changes not yet on disk.  The data file is written
// through at once, but the pages of the two account indexes wait in the
// page cache until the task flushes them; a program killed in between (or
// a power cut) leaves accounts in the data file that neither index finds.
// So the first change to NameIndex or NumberIndex after a flush leaves a
// small file in the data directory, committed to the disk before the
// change is made, and the flush of the account files removes it once the
// headers and pages are on the disk.  A log-on that finds the file knows
// that the indexes may not hold what the data file holds, and rebuilds
// them.
//
// The file's contents carry no meaning: only whether it is there.
#pragma once

#include <string_view>

#include "store/index_file.h"

namespace store {

// From now on the first change to NameIndex or NumberIndex makes the mark
// under this name (the account files' directory).  Whether the mark is
// there already is read from the disk.
void ArmIndexChangeMark(std::string_view markFileName);

// Whether the mark is there (made by this program or left by an earlier
// one).
bool IndexChangeMarkSet();

// Removes the mark, once the indexes are on the disk, and commits the
// directory.
void ClearIndexChangeMark();

namespace detail {

// Called by every change of an index, before its first page changes.
void NoteIndexChange(const IndexControl& index);

}  // namespace detail
}  // namespace store
