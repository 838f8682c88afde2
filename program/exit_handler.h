// The exit handler: runs exactly once at every end of the program, ahead of
// the end steps of the platform.  It closes the account files, disposes of
// BackgroundScreen, clears the screen, shows the text of the exit code
// centred on row 12 in yellow on red and, for a code other than 0, beeps
// and waits up to 7 seconds for a key.  When the program ends because of a
// signal or a lost terminal, only the files are closed.  At every fatal end
// one line on the standard error then says what happened (EndLine).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace program {

void ExitHandler(int exitCode);

// The text shown for an exit code; empty for 0.
std::string ExitText(int exitCode);

// The line written on the standard error once the terminal is given back,
// for an exit code other than 0 whose failing place left no line of its
// own: what happened, in words, with the host path of the file concerned.
std::string EndLine(int exitCode);

// The file layer's fatal error as TITHORA.EXE shows it: the window of the
// store's screens, and the line on the standard error at the end.
void ShowFatalError(int errorNumber, std::string_view fileName, int32_t record, bool reportWritten);

}  // namespace program
