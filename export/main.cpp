// tithora-export: the records of an installation in a spreadsheet, the
// printed pages as a PDF, the year as a chart.
#include "export/command_line.h"
#include "export/fatal_error_line.h"
#include "export/output.h"
#include "store/access_error.h"
#include "store/page_cache.h"

int main(int argc, char** argv) {
  exporter::SetStandardOutputAside();
  store::SetFatalErrorDisplay(exporter::ShowFatalErrorLine);
  store::StartAccessLayer();
  return exporter::RunCommandLine(argc, argv);
}
