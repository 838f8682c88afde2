// The fatal error of the file layer as tithora-export tells it: one line on
// the standard error naming the file and the record, and the status of a
// failed export.  No tone, and no TACCESS.ERR in the installation: the tool
// only reads it.
#include <cstdio>

#include "export/export_status.h"
#include "host/exit.h"
#include "store/access_error_display.h"

namespace store::detail {

bool WritesReportFile() { return false; }

void ShowFatalError(int errorNumber, std::string_view fileName, int32_t record, bool /*reportWritten*/) {
  std::string place = fileName.empty() ? std::string() : std::string(fileName) + ", record " + std::to_string(record) + ": ";
  std::fprintf(stderr, "tithora-export: %sdamaged or unreadable (error %s)\n", place.c_str(),
               ErrorLine(errorNumber).c_str());
  host::Halt(exporter::kFailed);
}

}  // namespace store::detail
