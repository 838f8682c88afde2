// The run-time error numbers of the programs, as DOS and the run-time
// library number them: a program ends with one as its exit code, and the
// file layer's report names them.  The operating system's own failures
// come as DOS error numbers through DosErrorCode (dos_path.h).
#pragma once

namespace host {

constexpr int kDiskReadError = 100;  // also: a file shorter than its record
constexpr int kDiskWriteError = 101;  // also: a write that took nothing, a full disk
constexpr int kFileNotOpenError = 103;
constexpr int kRangeCheckError = 201;
constexpr int kHeapOverflowError = 203;
constexpr int kUnhandledFailureError = 217;  // a failure that nothing else handles

}  // namespace host
