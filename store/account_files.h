// Opening, locking, flushing and closing the three account files of the
// data directory: TITHORA.DAT, TITHORA.NAM and TITHORA.NBR, each named by
// the data path followed by its file name.  The log-on check over them is
// one of the store's screens (store/screens/logon_check.h).
//
// The files are opened once per log-on and stay open while the user works
// in the menus; every task that changes accounts flushes all three when it
// ends.  The open flags record whether the last open or create of each file
// succeeded.
//
// One program at a time: while a copy of the program holds the data file of
// a directory open, it holds an exclusive advisory lock on it, which goes
// with the process, so a crashed copy never blocks the next.  A copy that
// logs on while another holds the lock opens nothing: it closes the data
// file again without writing a byte.
#pragma once

#include <string>

#include "store/account_file_names.h"
#include "store/account_record.h"  // the record length, the key lengths of the two indexes

namespace store {

// True while the open account files are those of a kept year
// (store/kept_year.h): they were opened for reading only, and closing or
// flushing them writes nothing.
extern bool AccountFilesReadOnly;

// True while the account files are open for reading only because they
// cannot be opened for writing (read-only files, a read-only mount) but
// can be read: as for a kept year, closing or flushing them writes nothing,
// and the log-on makes the session one that only looks.
extern bool AccountFilesWriteProtected;

extern bool DataFileOpen;
extern bool NameIndexOpen;
extern bool NumberIndexOpen;

// Set by the log-on check when the data directory cannot be written: the
// accounts may be looked at, never added to or changed; the tasks that
// would change them refuse with this text.
extern bool DataDirectoryReadOnly;
constexpr char kReadOnlyRefusal[] = "DATA DIRECTORY READ-ONLY";

// Why an account file of the data path (TITHORA.DAT, .NAM or .NBR) that
// is there cannot be used, in capitals for the log-on's window:
// "TITHORA.DAT IS A PIPE" (a link, a directory, a device, a socket),
// "... IS UNREADABLE", "... IS EMPTY", "... IS CUT SHORT", "DISK ERROR
// ON TITHORA.DAT"; empty when it is not there, or can be read (a file
// that can only be read is no problem here: it opens to be looked at).
std::string AccountFileProblem(const std::string& dataPath, const char* baseName);

// The data path followed by a file name.
std::string AccountFileName(const std::string& dataPath, const char* baseName);

// Opens each of the three files of the data path whose open flag is false,
// in the order data file, name index, number index, and sets its flag to
// AccessOK.  An index whose header cannot be read or does not fit is left
// closed, as if it were missing, so that it can be repaired.  The mark of
// index changes not yet on disk is kept in the data path (change_mark.h).
void OpenAccountFiles(const std::string& dataPath);

// Closes each file whose open flag is true, in the same order.
void CloseAccountFiles();

// Closes the name index and the number index, when open, as
// CloseAccountFiles does (writing nothing to files opened for reading).
void CloseAccountIndexes();

// Flushes the data file, then the name index, then the number index; then
// the mark of index changes not yet on disk goes.
void FlushAccountFiles();

// Opens the data file of the data path when it is not open, and takes its
// lock before anything can be written.  False when another program holds
// the lock: the file is then closed again without a byte written.  True
// also when the file is not there (DataFileOpen tells).
bool OpenLockedDataFile(const std::string& dataPath);

}  // namespace store
