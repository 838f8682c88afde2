// EndProgram: ends the program at once with an exit code, from any depth.
// The exit handler that start-up installed runs first (it closes the
// account files and shows the text of the code), then the platform gives
// the terminal back.  Nothing is unwound or saved by the caller before.
#pragma once

#include "host/exit.h"
#include "host/exit_codes.h"  // the exit codes of TITHORA.EXE

namespace shell {

[[noreturn]] inline void EndProgram(int exitCode) { host::Halt(exitCode); }

}  // namespace shell
