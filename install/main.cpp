// tithora-install makes a new installation of TITHORA: the program file, a
// fresh TITHORA.CFG and the three account files, empty.
#include <new>

#include "host/console.h"
#include "host/platform.h"
#include "host/run_time_errors.h"
#include "install/access_error_console.h"
#include "install/installer.h"
#include "store/indexed_files.h"

int main() {
  try {
    host::StartPlatform();
    store::SetFatalErrorDisplay(install::ShowAccessErrorLines);
    store::StartAccessLayer();
    install::RunInstallation();
  } catch (const std::bad_alloc&) {
    host::console::RunTimeError(host::kHeapOverflowError, "heap overflow");
  } catch (...) {
    host::console::RunTimeError(host::kUnhandledFailureError, "unhandled failure");
  }
}
