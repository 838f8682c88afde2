// The fatal error of the indexed-file layer as the installer shows it: the
// texts of the error window as lines of the console, then a key (the end of
// the input will do as well).
#include "install/access_error_console.h"

#include "host/console.h"
#include "store/access_error.h"

namespace install {

void ShowAccessErrorLines(int errorNumber, std::string_view /*fileName*/, int32_t /*record*/, bool reportWritten) {
  host::console::EndOpenLine();
  host::console::WriteLine();
  host::console::WriteLine("Turbo Access Error");
  host::console::WriteLine(store::ErrorLine(errorNumber));
  host::console::WriteLine(store::ReportFileLine(reportWritten));
  host::console::DiscardTypedAhead();
  host::console::ReadKey();
}

}  // namespace install
