// DOS file names on the host.  Every file and directory operation of both
// programs goes through this module, which maps the DOS name onto a host
// path at the moment of the operation; the texts that the program stores
// or shows keep their DOS form.
//
//   - Backslash and slash both separate the components of a name.
//   - "X:" names the directory that stands for drive X: drive C is the home
//     directory ($HOME), any other drive the directory X (in capitals) in
//     the home directory.  A drive whose directory does not exist is a
//     drive without a disk: opening and creating there fail.
//   - A name without a drive is relative to the working directory, or
//     absolute when it begins with a separator.
//   - Each component is matched against the existing entries of its
//     directory without regard to letter case, an exact match first; a new
//     entry is created as spelled.
//   - "." is the directory itself and ".." its parent; the directory of a
//     drive and the root have no parent.
//   - A name that can stand for nothing (an empty name, a drive without a
//     disk, a parent above a root) fails every operation as a missing file
//     does (errno ENOENT, DOS error 2).
#pragma once

#include <string>
#include <string_view>

namespace host {

// The file layer cuts every complete file name to this many characters.
constexpr size_t kMaxFileNameLength = 66;
std::string CutFileName(std::string_view dosName);

// The host path that a DOS name stands for now; empty when it can stand
// for nothing.
std::string HostPath(std::string_view dosName);

// POSIX-style operations on DOS names: -1 or false on failure, with errno
// set by the failing host call.
int OpenDosFile(std::string_view dosName, int flags, int mode = 0644);
bool MakeDosDirectory(std::string_view dosName);
bool RemoveDosFile(std::string_view dosName);
bool RenameDosFile(std::string_view from, std::string_view to);
// Commits the directory that holds the named file (its entries, as a
// rename changed them) to the disk, as SyncDirectoryOf (io.h) does.
bool SyncDosDirectoryOf(std::string_view dosName);
bool DosFileExists(std::string_view dosName);
// A second name for an existing file (a hard link): fails with EEXIST when
// a file of that name is there already, never replacing it.
bool LinkDosFile(std::string_view from, std::string_view to);
// Whether new files can be made in the directory that holds the named file.
bool DosDirectoryOfWritable(std::string_view dosName);
bool ChangeDosDirectory(std::string_view dosName);

// The DOS error number of a host errno value (2 file not found, 3 path not
// found, 4 too many open files, 5 access denied, ..., 101 disk write error
// for a full disk).
int DosErrorCode(int errnoValue);

}  // namespace host
