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
//   - Files and directories are made private to their owner (files 0600,
//     directories 0700): they hold the donors' names and gifts.
//   - A file is opened without blocking, so that a named pipe or a device
//     put in its place cannot hang the program, and must then be a regular
//     file; a file opened to be written or created never follows a
//     symbolic link at its last component, so that a link put there cannot
//     make the program write over the file it points to.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>

namespace host {

// The file layer cuts every complete file name to this many characters.
constexpr size_t kMaxFileNameLength = 66;
std::string CutFileName(std::string_view dosName);

// The host path that a DOS name stands for now; empty when it can stand
// for nothing.
std::string HostPath(std::string_view dosName);

constexpr int kPrivateFileMode = 0600;
constexpr int kPrivateDirectoryMode = 0700;

// The errno of an open refused because the path holds no regular file (a
// named pipe, a device, a socket; a directory is EISDIR), as the system
// gives it for a named pipe without a reader opened without blocking.
constexpr int kNotRegularFileErrno = ENXIO;

// open(2) of a host path as every file of the programs is opened: without
// blocking, with O_NOFOLLOW when it is opened to be written or created
// (O_WRONLY, O_RDWR or O_CREAT), checked to be a regular
// file (else -1 with errno kNotRegularFileErrno or EISDIR), and left in
// blocking mode.  A symbolic link refused at the last component is ELOOP.
int OpenRegularFile(const std::string& hostPath, int flags, int mode = kPrivateFileMode);

// Why a file operation failed, in words, from its errno: the system's own
// words, or what a refused named pipe, device, directory or link is.
std::string FileFailureText(int errnoValue);

// The host path that a DOS name stands for, made absolute; empty when it
// can stand for nothing.
std::string AbsoluteHostPath(std::string_view dosName);

// "C:\GIFTS\DATA\TITHORA.DAT (/home/treasurer/GIFTS/DATA/TITHORA.DAT)": a
// DOS name with the host path it stands for, for messages a user acts on.
std::string DosNameWithHostPath(std::string_view dosName);

// POSIX-style operations on DOS names: -1 or false on failure, with errno
// set by the failing host call.
int OpenDosFile(std::string_view dosName, int flags, int mode = kPrivateFileMode);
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

// The same for a failed transfer, commit or rename of a file: a disk error
// (EIO) and a transfer cut short (errno 0) are diskError, the disk read
// (100) or write (101) error, whose text names the disk.
int DiskErrorCode(int errnoValue, int diskError);

}  // namespace host
