// Opening, checking, flushing and closing the three account files of the
// data directory: TITHORA.DAT, TITHORA.NAM and TITHORA.NBR, each named by
// DataPath followed by its file name.
//
// The files are opened once per log-on and stay open while the user works
// in the menus; every task that changes accounts flushes all three when it
// ends.  The open flags record whether the last open or create of each file
// succeeded.
//
// One program at a time: while a copy of the program holds the data file of
// a directory open, it holds an exclusive advisory lock on it, which goes
// with the process, so a crashed copy never blocks the next.  A copy that
// logs on while another holds the lock opens nothing.
#pragma once

#include <string>

#include "store/account_file_names.h"
#include "store/account_record.h"  // the key lengths of the two indexes

namespace store {

extern bool DataFileOpen;
extern bool NameIndexOpen;
extern bool NumberIndexOpen;

// DataPath followed by a file name.
std::string AccountFileName(const char* baseName);

// Opens each of the three files whose open flag is false, in the order data
// file, name index, number index, and sets its flag to AccessOK.  An index
// whose header cannot be read or does not fit is left closed, as if it
// were missing.
void OpenAccountFiles();

// Closes each file whose open flag is true, in the same order.
void CloseAccountFiles();

// Flushes the data file, then the name index, then the number index; then
// the mark of index changes not yet on disk goes.
void FlushAccountFiles();

// Called right after a log-on: makes sure the account files are usable for
// the level logged on.  Indexes that may be out of step with the data file
// (the mark of unflushed index changes is there, or the check of
// index_step_check.h fails) are rebuilt by the index repair, whatever the
// level.  Returns true when the data file is open and either
// both indexes are open or a supervisor has been shown the index warning.
// A user or a supervisor whose data file cannot be found is asked to reset
// the data path; N ends the program with 253.  Returns false, with nothing
// open, when another copy of the program holds the data files (after the
// error box "DATA FILES IN USE"): the caller goes back to the title screen.
bool CheckAccountFiles();

}  // namespace store
