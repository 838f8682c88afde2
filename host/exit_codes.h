// The exit codes of TITHORA.EXE and the installer, other than the run-time
// error numbers (run_time_errors.h) and DOS error numbers.
#pragma once

namespace host {

constexpr int kExitNormal = 0;
constexpr int kExitClockNotSet = 252;
constexpr int kExitDataFilesMissing = 253;
constexpr int kExitConfigMissing = 254;
constexpr int kExitInvalidPassword = 255;

}  // namespace host
