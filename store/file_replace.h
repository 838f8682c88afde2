// Putting a file made whole under a temporary name in the place of the
// real one: the rename replaces the old file in one step, and the
// directory is committed after it, so that a kill or a power cut at any
// moment leaves either the old file or the new one under the real name.
#pragma once

#include <cstdint>
#include <span>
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

// A small file made whole under a temporary DOS name: an old file of that
// name (left by a kill) goes first, a new private one is made (never
// through a symbolic link) and the bytes are written and committed.
// False, errno set, on failure; nothing of the file is left then.  The
// directory is the caller's to commit.
bool WriteWholeFile(std::string_view dosName, std::span<const uint8_t> bytes);

// Renames the file of the DOS name from over finalName and commits the
// directory; false, errno set, on failure.
bool RenameOverAndCommit(std::string_view from, std::string_view finalName);

// A file left under a temporary name by an earlier run that was killed;
// it is of no use and goes before a new one is made.
void RemoveStaleFile(std::string_view fileName);

}  // namespace store
