// Outcome flags and the fatal error of the indexed-file layer.
//
// AccessOK reports the expected outcomes (file not there, key not found,
// key already present) and is tested by the caller right after the call.
// Everything else that goes wrong in the layer is fatal: a tone, the report
// file TACCESS.ERR in the working directory, the display of the error that
// the program set (the "Turbo Access Error" window of the store's screens,
// or lines in a console program) with its key, and the end of the program
// with exit code 0 through the exit path (whose exit procedure then closes
// the account files).  A program that sets no display ends as soon as the
// report is written.
//
// Each operation of the layer opens an OperationScope with its own name, so
// that the report can name the operation in which the error arose and,
// when that one ran two or more levels below, the operation the program
// called.  The names are those the program knows: MakeFile, GetRec, AddKey...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

extern bool AccessOK;
// 0, an operating-system error number, or one of the layer's 1000..1005.
extern int AccessStatus;

// Error numbers raised by the layer itself, besides the run-time errors
// it raises (host/run_time_errors.h: 100 also for a record outside the file
// or a damaged page, 201 for a record number or buffer the layer cannot
// take); the others come from the operating system through
// host::DosErrorCode.
constexpr int kErrorRecordTooLarge = 1000;
constexpr int kErrorRecordTooSmall = 1001;
constexpr int kErrorKeyTooLong = 1002;
constexpr int kErrorDataRecordSize = 1003;
constexpr int kErrorIndexRecordSize = 1004;
constexpr int kErrorNoPageStack = 1005;

// The text of an error number, empty when it has none.
std::string_view ErrorText(int errorNumber);

// The error number followed, when the error has a text, by ": " and the
// text.
std::string ErrorLine(int errorNumber);

// "See TACCESS.ERR for more information", or the line that says the report
// file could not be written.
std::string_view ReportFileLine(bool reportWritten);

// Shows the fatal error, once TACCESS.ERR has been written, and waits for
// a key; the caller then ends the program.  fileName and record are those
// of FatalError.
using FatalErrorDisplay = void (*)(int errorNumber, std::string_view fileName, int32_t record, bool reportWritten);
void SetFatalErrorDisplay(FatalErrorDisplay display);

// Names the operation under way for the length of a call.
struct OperationScope {
  explicit OperationScope(const char* operationName);
  ~OperationScope();
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;
  int OuterDepth;
};

// The fatal error.  fileName is empty for an error that concerns no file;
// record is the record concerned, 0 for an operation on the whole file.
// Never returns.  A fatal error that arises while one is being handled (in
// the exit procedure, which closes the files) ends the program at once and
// keeps the first report.
[[noreturn]] void FatalError(int errorNumber, std::string_view fileName, int32_t record);

// True from the fatal error to the end of the program: the exit procedure
// then closes the account files without flushing them.
bool FatalErrorUnderWay();

// A write, a commit or a rename that failed while a task catches such
// failures (DiskWriteFailureCatch): a task that can keep the old files in
// use (its new files are still under temporary names) says the failure
// in words instead of ending the program.  Errno is the operating
// system's (ENOSPC for a write that took nothing).
struct DiskWriteFailure {
  int ErrorNumber;
  std::string FileName;
  int Errno;
};

// While one is alive, DiskWriteFailed throws DiskWriteFailure.
struct DiskWriteFailureCatch {
  DiskWriteFailureCatch();
  ~DiskWriteFailureCatch();
  DiskWriteFailureCatch(const DiskWriteFailureCatch&) = delete;
  DiskWriteFailureCatch& operator=(const DiskWriteFailureCatch&) = delete;
};

// The failure of a write, a commit or a rename, errno as the failing call
// left it: thrown as DiskWriteFailure while a task catches such failures,
// else the fatal error.
[[noreturn]] void DiskWriteFailed(int errorNumber, std::string_view fileName, int32_t record);

// The lines of TACCESS.ERR for an error, as written by FatalError; the
// operation names are those of the scopes now open.
std::string ErrorReport(int errorNumber, std::string_view fileName, int32_t record);

// Forgets any operation scopes and fatal error left over from an earlier
// run (tests run many programs in one process).
void ResetErrorState();

}  // namespace store
