// EndProgram: ends the program at once with an exit code, from any depth.
// The exit handler that start-up installed runs first (it closes the
// account files and shows the text of the code), then the platform gives
// the terminal back.  Nothing is unwound or saved by the caller before.
#pragma once

#include "host/exit.h"

namespace shell {

// Exit codes of TITHORA.EXE.
constexpr int kExitNormal = 0;
constexpr int kExitClockNotSet = 252;
constexpr int kExitDataFilesMissing = 253;
constexpr int kExitConfigMissing = 254;
constexpr int kExitInvalidPassword = 255;

[[noreturn]] inline void EndProgram(int exitCode) { host::Halt(exitCode); }

}  // namespace shell
