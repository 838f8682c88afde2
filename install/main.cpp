// tithora-install makes a new installation of TITHORA: the program file, a
// fresh TITHORA.CFG and the three account files, empty.
#include <sys/stat.h>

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
    "passwords, the kind of system and the directory, then puts TITHORA.EXE in\n"
    "it (a link to the installed program when started from where the package\n"
    "installed it, else a copy of the one in the directory it is started in or\n"
    "of the one beside the installer), writes a fresh TITHORA.CFG and creates\n"
    "the three account files empty in the DATA directory below it.  The\n"
    "installation is made whole or not at all.\n"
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
  // Every folder and file of an installation is its owner's alone (0700,
  // 0600), whatever the umask it was started with.
  ::umask(077);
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
