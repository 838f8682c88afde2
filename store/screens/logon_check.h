// The log-on check of the account files: the data path question when the
// data file cannot be found, the index warning of a supervisor, and the
// refusal while another copy of the program holds the files.
#pragma once

namespace store {

// Called right after a log-on: opens the account files of DataPath and
// makes sure they are usable for the level logged on.  Indexes that may be
// out of step with the data file (the mark of index changes not yet on
// disk is there, or the check of index_step_check.h fails) are rebuilt by
// the index repair first, whatever the level; indexes it cannot make
// count as missing.  Returns true when the data file is open and either
// both indexes are open or a supervisor has been shown the index warning.
// A user whose indexes are missing, or anyone whose data file cannot be
// found, is asked to reset the data path; N ends the program with 253.  Returns false, with nothing open, when another copy of the program
// holds the data files (after the error box "DATA FILES IN USE"): the
// caller goes back to the title screen.
bool CheckAccountFiles();

}  // namespace store
