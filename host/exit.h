// The one way out of the program.  Halt runs the exit procedure that the
// program installed (once, even when Halt is called again from inside it),
// then the end steps of the platform: the terminal is given back as it was
// when the program started.  Then the process ends with the exit code.
//
// The backends also call Halt when the program is told to stop (SIGTERM,
// SIGHUP) or loses its terminal; EndedBySignal then tells the exit procedure
// that there is nobody to show anything to.
#pragma once

#include <string>
#include <string_view>

namespace host {

using ExitProcedure = void (*)(int exitCode);

void SetExitProcedure(ExitProcedure procedure);

[[noreturn]] void Halt(int exitCode);

// A line written to the standard error once the terminal has been given
// back: the platform layers' own report of a fatal error, which the screen
// would not keep.  Its control characters are shown (ShownText), since it
// may hold paths.
void SetEndMessage(std::string_view message);
const std::string& EndMessage();

// True while the program ends because of a signal or a lost terminal.
bool EndedBySignal();

}  // namespace host
