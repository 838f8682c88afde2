// TITHORA.EXE from start to end: start-up, then the main loop, which takes
// the user from log-on through the menus to log-off and back, for ever.
#pragma once

namespace program {

// Start-up steps 1 to 12, in their order.
void StartUp();

// Log-on, check of the account files, menus and tasks until log-off; again
// and again.  Never returns: every end goes through EndProgram.
[[noreturn]] void MainLoop();

}  // namespace program
