// Putting a file made whole under a temporary name in the place of the
// real one: the rename replaces the old file in one step, and the
// directory is committed after it, so that a kill or a power cut at any
// moment leaves either the old file or the new one under the real name.
#pragma once

#include <string_view>

#include "store/record_file.h"

namespace store {

// The file, open, written and committed by the caller, is renamed to
// finalName, which it replaces; the control goes on under the new name.
// The rename is on the disk once CommitDirectoryOf has followed.  A
// failure is the disk write failure of the layer (fatal, or thrown to a
// task that catches it), the file keeping its name.
void RenameOver(DataFileControl& file, std::string_view finalName);

// Commits the directory holding the file to the disk.
void CommitDirectoryOf(std::string_view fileName);

// A file left under a temporary name by an earlier run that was killed;
// it is of no use and goes before a new one is made.
void RemoveStaleFile(std::string_view fileName);

}  // namespace store
