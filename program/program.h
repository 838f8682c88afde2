// TITHORA.EXE from start to end: start-up, then the main loop, which takes
// the user from log-on through the menus to log-off and back, for ever.
#pragma once

namespace program {

// Start-up steps 1 to 12, in their order.
void StartUp();

// The account files flushed (the mark of index changes goes with the
// flush) and closed; only closed when not all three are open.
void FlushAndCloseAccountFiles();

// After a log-on, and after a new data path in the session: the account
// files of DataPath opened and checked (store/screens/logon_check.h), what
// a killed program left removed, the privacy and the records' year taken
// up.  False, with nothing open, when the log-on check sends the user back
// to the title screen.
bool TakeUpDataDirectory();

// Log-on, check of the account files, menus and tasks until log-off; again
// and again.  Never returns: every end goes through EndProgram.
[[noreturn]] void MainLoop();

}  // namespace program
