// The fatal error of the indexed-file layer: its report, its texts and the
// names of the operations under way.
#include "store/access_error.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "host/clock.h"
#include "host/dos_path.h"
#include "host/exit.h"
#include "host/exit_codes.h"
#include "host/io.h"
#include "host/run_time_errors.h"
#include "host/speaker.h"

namespace store {

// Holds the error state of the indexed-file layer and turns a failure into an exception or the end
// of the program. OperationScope objects keep a stack of names, from which ErrorReport takes the
// innermost and the outermost. DiskWriteFailed throws while a DiskWriteFailureCatch is alive and
// otherwise goes on to FatalError, which writes the report, calls the display and halts. The state
// is shared by plain globals without locking.
bool AccessOK = false;
int AccessStatus = 0;

namespace {

constexpr size_t kMaxNamedScopes = 8;
// Only the pointers are kept, so a name must outlive its scope, as a string literal does.
std::array<const char*, kMaxNamedScopes> scopeNames{};
int scopeDepth = 0;
bool fatalErrorUnderWay = false;
int diskWriteFailureCatches = 0;
FatalErrorDisplay fatalErrorDisplay = nullptr;

struct ErrorEntry {
  int Number;
  std::string_view Text;
};

constexpr ErrorEntry kErrorTexts[] = {
    {1, "Invalid DOS function code"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {8, "Not enough memory"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {host::kDiskReadError, "Disk read error"},
    {host::kDiskWriteError, "Disk write error"},
    {102, "File not assigned"},
    {host::kFileNotOpenError, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {200, "Division by zero"},
    {host::kRangeCheckError, "Range check error"},
    {202, "Stack overflow error"},
    {host::kHeapOverflowError, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {1000, "Record size is greater than MaxDataRecSize"},
    {1001, "Record size is too small"},
    {1002, "Key length is greater than MaxKeyLen"},
    {1003, "Data File created with different record size"},
    {1004, "Index File created with different key or page size"},
    {1005, "Not enough memory for page stack"},
};

// Scopes nested deeper than eight are counted but not named, and yield an empty name here.
const char* ScopeName(int depth) {
  return depth < static_cast<int>(kMaxNamedScopes) ? scopeNames[depth] : "";
}

// Writes the report; false when TACCESS.ERR cannot be written.
bool WriteReportFile(const std::string& report) {
  int fd = host::OpenDosFile("TACCESS.ERR", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  bool written = host::WriteAll(fd, {reinterpret_cast<const uint8_t*>(report.data()), report.size()});
  // The close runs even after a failed write, so the descriptor is released, and a failure of the
  // close itself also counts against the report.
  bool closed = ::close(fd) == 0;
  return written && closed;
}

}  // namespace

std::string_view ErrorText(int errorNumber) {
  for (const ErrorEntry& entry : kErrorTexts)
    if (entry.Number == errorNumber) return entry.Text;
  return {};
}

OperationScope::OperationScope(const char* operationName) : OuterDepth(scopeDepth) {
  if (scopeDepth < static_cast<int>(kMaxNamedScopes)) scopeNames[scopeDepth] = operationName;
  ++scopeDepth;
}

// Restores the saved depth instead of counting down: FatalError may have set scopeDepth to 0
// before a throwing Halt unwinds the open scopes, and counting down would then go below zero.
OperationScope::~OperationScope() { scopeDepth = OuterDepth; }

// Number 2 gives "2: File not found"; 7, which is not in the table, gives just "7".
std::string ErrorLine(int errorNumber) {
  std::string line = std::to_string(errorNumber);
  std::string_view text = ErrorText(errorNumber);
  if (!text.empty()) {
    line += ": ";
    line += text;
  }
  return line;
}

std::string_view ReportFileLine(bool reportWritten) {
  return reportWritten ? "See TACCESS.ERR for more information" : "Could not create error file TACCESS.ERR";
}

void SetFatalErrorDisplay(FatalErrorDisplay display) { fatalErrorDisplay = display; }

std::string ErrorReport(int errorNumber, std::string_view fileName, int32_t record) {
  host::LocalTime now = host::Now();
  std::string report = "Turbo Access Fatal Error generated at  ";
  // The parts are not padded with zeros: five past nine and three seconds reads 9:5:3.
  report += std::to_string(now.Hour) + ":" + std::to_string(now.Minute) + ":" + std::to_string(now.Second);
  report += " " + std::to_string(now.Month) + "/" + std::to_string(now.Day) + "/" + std::to_string(now.Year);
  report += "\n\nError " + ErrorLine(errorNumber) + "\n\n";
  if (!fileName.empty()) {
    report += "File: " + std::string(fileName) + "\n";
    report += "Record: " + std::to_string(record) + "\n";
  }
  report += "\n";
  int innermost = scopeDepth > 0 ? scopeDepth - 1 : 0;
  report += "Error occured in procedure/function " + std::string(scopeDepth > 0 ? ScopeName(innermost) : "") + "\n";
  // With scopes A, B and C open, innermost is 2, so C is reported with A as its caller; with only
  // A and B, A is not mentioned.
  if (innermost >= 2) report += "As a result from a call to " + std::string(ScopeName(0)) + "\n";
  return report;
}

bool FatalErrorUnderWay() { return fatalErrorUnderWay; }

void FatalError(int errorNumber, std::string_view fileName, int32_t record) {
  AccessStatus = errorNumber;
  // Halting here keeps the first report, since opening TACCESS.ERR again would truncate it.
  if (fatalErrorUnderWay) host::Halt(host::kExitNormal);
  fatalErrorUnderWay = true;
  // In the test backend Halt throws; the next program starts afresh.
  struct FatalErrorEnd {
    ~FatalErrorEnd() { fatalErrorUnderWay = false; }
  } end;

  host::Tone(220, 200);
  // The report has to be built before scopeDepth is cleared, because it reads the names of the
  // open scopes.
  bool reportWritten = WriteReportFile(ErrorReport(errorNumber, fileName, record));
  // The exit procedure closes the files with a scope stack of its own.
  scopeDepth = 0;
  if (fatalErrorDisplay != nullptr && !host::EndedBySignal())
    fatalErrorDisplay(errorNumber, fileName, record, reportWritten);
  host::Halt(host::kExitNormal);
}

// A count rather than a flag, so the end of an inner catch leaves an outer one in force.
DiskWriteFailureCatch::DiskWriteFailureCatch() { ++diskWriteFailureCatches; }
DiskWriteFailureCatch::~DiskWriteFailureCatch() { --diskWriteFailureCatches; }

void DiskWriteFailed(int errorNumber, std::string_view fileName, int32_t record) {
  // Read first, before later calls can change errno; 0 means the failing call set no error, and
  // ENOSPC stands in.
  const int error = errno != 0 ? errno : ENOSPC;
  // During a fatal error the count may still be above zero, yet nothing is thrown: FatalError then
  // halts at once.
  if (diskWriteFailureCatches == 0 || fatalErrorUnderWay) FatalError(errorNumber, fileName, record);
  AccessStatus = errorNumber;
  throw DiskWriteFailure{errorNumber, std::string(fileName), error};
}

// AccessOK, AccessStatus and the display that was set keep their values.
void ResetErrorState() {
  scopeDepth = 0;
  fatalErrorUnderWay = false;
  diskWriteFailureCatches = 0;
}

}  // namespace store
