// The log-on check of the account files: the data path question when the
// data file cannot be found, the index warning of a supervisor, and the
// refusal while another copy of the program holds the files.
#pragma once

namespace store {

// Called right after a log-on: opens the account files of DataPath and
// makes sure they are usable for the level logged on, whatever damage the
// files show named or mended, never passed over in silence
// (index_step_check.h tells the kinds):
//
//   - a data directory that cannot be written is said, and the accounts
//     can then only be looked at (DataDirectoryReadOnly); so are account
//     files that can be read but not written (AccountFilesWriteProtected);
//   - files that cannot be written (those, or a kept year) get the part
//     of the check that only reads: data gone is named and the data path
//     question follows, indexes out of step are closed, nothing is mended;
//   - an account file that is there but cannot be used (a link, a pipe, a
//     directory, an empty file...) is named in the data path question;
//   - data gone from the data file: a supervisor is told how many accounts
//     the indexes name that it no longer has and that a backup or a kept
//     year is the way back; the old indexes are kept aside
//     (kept_indexes.h), then rebuilt from what is left, and a part of a
//     record at the end of the data file is dropped (data_file_mend.h).  A user is told to
//     call the supervisor, nothing is changed, and the log-on goes back to
//     the title screen;
//   - a record of the data file that is neither an account nor a free
//     record is damage named by its number, as data gone (it becomes a
//     free record at a supervisor's log-on);
//   - a damaged free list of the data file is rebuilt (data_file_mend.h)
//     and said, and the indexes rebuilt with it; free records off a sound
//     list are put back on it and said with their count;
//   - indexes that may lag the data file (the mark of index changes not
//     yet on disk is there, the check fails, or an index header is damaged)
//     are rebuilt by the index repair, whatever the level; indexes it
//     cannot make count as missing.
//
// Returns true when the data file is open and either both indexes are open
// or a supervisor has been shown the index warning.  A user whose indexes
// are missing, or anyone whose data file cannot be found, is asked to
// reset the data path; N ends the program with 253.  Returns false, with
// nothing open, when another copy of the program holds the data files
// (after the error box "DATA FILES IN USE") or data is gone at the user
// level: the caller goes back to the title screen.
bool CheckAccountFiles();

}  // namespace store
