// tithora-import: accounts and gifts from spreadsheets and online giving,
// and backups put back.
#include "export/fatal_error_line.h"
#include "import/command_line.h"
#include "installation/installation.h"
#include "store/access_error.h"
#include "store/page_cache.h"

int main(int argc, char** argv) {
  installation::ToolName = "tithora-import";
  store::SetFatalErrorDisplay(exporter::ShowFatalErrorLine);
  store::StartAccessLayer();
  return importer::RunCommandLine(argc, argv);
}
