// The exit handler: runs exactly once at every end of the program, ahead of
// the end steps of the platform.  It closes the account files, disposes of
// BackgroundScreen, clears the screen, shows the text of the exit code
// centred on row 12 in yellow on red and, for a code other than 0, beeps
// and waits up to 7 seconds for a key.  When the program ends because of a
// signal or a lost terminal, only the files are closed.
#pragma once

#include <string>

namespace shell {

void ExitHandler(int exitCode);

// The text shown for an exit code; empty for 0.
std::string ExitText(int exitCode);

}  // namespace shell
