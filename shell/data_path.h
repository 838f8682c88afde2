// The data path screen: changes DataPath, the directory of the account
// files.  The maintenance menu runs it, and so does the log-on check when
// the account files cannot be opened.  It does not close or reopen files:
// the maintenance menu then takes up the new path's files at once, as a
// log-on does, so that no task writes one directory's accounts into
// another.
#pragma once

namespace shell {

// True when DataPath was changed (and saved).
bool SetDataPath();

}  // namespace shell
