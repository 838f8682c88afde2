// The fatal error of the indexed-file layer as the installer shows it: the
// texts of the error window as lines of the console, then a key (the end of
// the input will do as well).
#include "host/console.h"
#include "store/access_error_display.h"

namespace store::detail {

bool WritesReportFile() { return true; }

void ShowFatalError(int errorNumber, std::string_view /*fileName*/, int32_t /*record*/, bool reportWritten) {
  host::console::EndOpenLine();
  host::console::WriteLine();
  host::console::WriteLine("Turbo Access Error");
  host::console::WriteLine(ErrorLine(errorNumber));
  host::console::WriteLine(ReportFileLine(reportWritten));
  host::console::DiscardTypedAhead();
  host::console::ReadKey();
}

}  // namespace store::detail
