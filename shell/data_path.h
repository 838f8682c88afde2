// The data path screen: changes DataPath, the directory of the account
// files.  The maintenance menu runs it, and so does the log-on check when
// the account files cannot be opened.  It does not close or reopen files.
#pragma once

namespace shell {

void SetDataPath();

}  // namespace shell
