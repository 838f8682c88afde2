// tithora-install makes a new installation of TITHORA: the program file, a
// fresh TITHORA.CFG and the three account files, empty.
#include <new>

#include "host/console.h"
#include "host/platform.h"
#include "host/program_arguments.h"
#include "host/run_time_errors.h"
#include "install/access_error_console.h"
#include "install/installer.h"
#include "store/indexed_files.h"

namespace {

constexpr char kHelp[] =
    "usage: tithora-install [--help | --version]\n"
    "\n"
    "Makes a new installation of Tithora: asks for the user and the supervisor\n"
    "passwords, the kind of system and the directory, then copies TITHORA.EXE\n"
    "from the directory it is started in, writes a fresh TITHORA.CFG and creates\n"
    "the three account files empty in the DATA directory below it.\n"
    "\n"
    "When its input is not a terminal, each byte is one key (one-key answers\n"
    "take no Enter) and the directory name is a line.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "\n"
    "man tithora-install tells more.\n";

}  // namespace

int main(int argc, char** argv) {
  host::TakeHelpOrVersionOnly(argc, argv, "tithora-install", kHelp);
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
