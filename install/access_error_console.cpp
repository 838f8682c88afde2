// The fatal error of the indexed-file layer as the installer shows it: the
// texts of the error window as lines of the console, then a key (the end of
// the input will do as well), and the installer ends as failed.
#include "install/access_error_console.h"

#include "host/console.h"
#include "host/dos_path.h"
#include "host/exit.h"
#include "host/exit_codes.h"
#include "host/shown_text.h"
#include "install/staging.h"
#include "store/access_error.h"

namespace install {

void ShowAccessErrorLines(int errorNumber, std::string_view fileName, int32_t /*record*/, bool reportWritten) {
  host::console::EndOpenLine();
  host::console::WriteLine();
  host::console::WriteLine("Turbo Access Error");
  host::console::WriteLine(store::ErrorLine(errorNumber));
  host::console::WriteLine(store::ReportFileLine(reportWritten));
  if (!fileName.empty()) host::console::WriteLine("File: " + host::ShownText(host::DosNameWithHostPath(ShownName(fileName))));
  host::console::DiscardTypedAhead();
  host::console::ReadKey();
  host::console::WriteLine("Installation failed.....");
  host::Halt(host::kExitInstallationFailed);
}

}  // namespace install
