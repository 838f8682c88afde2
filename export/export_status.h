// The exit statuses of tithora-export.
#pragma once

namespace exporter {

constexpr int kDone = 0;
// A missing configuration, missing or damaged account files, an output
// that cannot be written.
constexpr int kFailed = 1;
// TITHORA.EXE is logged on to the data directory.
constexpr int kInUse = 2;
constexpr int kWrongArguments = 64;

}  // namespace exporter
