// The exit codes of TITHORA.EXE, the installer and tithora-export, other
// than the run-time error numbers (run_time_errors.h) and DOS error numbers.
#pragma once

namespace host {

constexpr int kExitNormal = 0;
constexpr int kExitClockNotSet = 252;
constexpr int kExitDataFilesMissing = 253;
constexpr int kExitConfigMissing = 254;
constexpr int kExitInvalidPassword = 255;

// tithora-export: a missing configuration, missing or damaged account
// files, an output that cannot be written; TITHORA.EXE logged on to the
// data directory; arguments that make no command.
constexpr int kExitExportFailed = 1;
constexpr int kExitDataFilesInUse = 2;
constexpr int kExitWrongArguments = 64;

// install: a failure (the reason on the console), or the user's abort (the
// end of the input, an answer that ends it).  A program logged on to the
// target's data directory is kExitDataFilesInUse.
constexpr int kExitInstallationFailed = 1;
constexpr int kExitInstallationAborted = 3;

}  // namespace host
