// The fatal error of the file layer on one line of the standard error.
#include "export/fatal_error_line.h"

#include <cstdio>
#include <string>

#include "host/dos_path.h"
#include "host/exit.h"
#include "host/exit_codes.h"
#include "host/shown_text.h"
#include "installation/installation.h"
#include "store/access_error.h"

namespace exporter {

// Builds one line from the error, its place and the report's outcome, then ends the program
// through Halt, so control never returns to the file layer.
void ShowFatalErrorLine(int errorNumber, std::string_view fileName, int32_t record, bool reportWritten) {
  // Without a file name the record number is left out too, and the line goes straight from the
  // tool's name to "damaged".
  std::string place =
      fileName.empty() ? std::string()
                       : host::ShownText(host::DosNameWithHostPath(fileName)) + ", record " + std::to_string(record) + ": ";
  std::fprintf(stderr, "%s: %sdamaged or unreadable (error %s; %s)\n", installation::ToolName.c_str(), place.c_str(),
               store::ErrorLine(errorNumber).c_str(), std::string(store::ReportFileLine(reportWritten)).c_str());
  host::Halt(host::kExitExportFailed);
}

}  // namespace exporter
