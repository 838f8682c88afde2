// The exit codes of TITHORA.EXE, the installer, tithora-export and
// tithora-import, other than the run-time error numbers (run_time_errors.h)
// and DOS error numbers.
#pragma once

namespace host {

constexpr int kExitNormal = 0;
constexpr int kExitClockNotSet = 252;
constexpr int kExitDataFilesMissing = 253;
constexpr int kExitConfigMissing = 254;
constexpr int kExitInvalidPassword = 255;

// TITHORA.EXE on a terminal it cannot use: TERM unknown, unset or a
// terminal that cannot place the cursor (dumb); ended by q, Esc, Ctrl-C or
// Alt X while the terminal was smaller than 80x25.
constexpr int kExitTerminalUnusable = 250;
constexpr int kExitTerminalTooSmall = 251;

// TITHORA.EXE, the installer and tithora-export: an argument that is not
// --help or --version (tithora-export: arguments that make no command).
constexpr int kExitWrongArguments = 64;

// tithora-export: a missing configuration, missing or damaged account
// files, an output that cannot be written; TITHORA.EXE logged on to the
// data directory.
constexpr int kExitExportFailed = 1;
constexpr int kExitDataFilesInUse = 2;
// tithora-import: any refusal (bad rows, a file imported before, a kept
// year, missing files), nothing changed; the lock held elsewhere is
// kExitDataFilesInUse.
constexpr int kExitImportRefused = 1;
// install: a failure (the reason on the console), or the user's abort (the
// end of the input, an answer that ends it).  A program logged on to the
// target's data directory is kExitDataFilesInUse.
constexpr int kExitInstallationFailed = 1;
constexpr int kExitInstallationAborted = 3;

}  // namespace host
