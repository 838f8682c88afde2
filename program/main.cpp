// TITHORA.EXE keeps the contribution records of one congregation.
#include <new>

#include "host/program_arguments.h"
#include "host/run_time_errors.h"
#include "program/program.h"
#include "shell/end_program.h"

namespace {

// Answers a request for help or the version, or else starts the program and stays in its main
// loop. Exceptions that escape from either step become exit codes through EndProgram.
constexpr char kHelp[] =
    "usage: TITHORA.EXE [--help | --version]\n"
    "\n"
    "Keeps the contribution records of one church congregation: contributor\n"
    "accounts, weekly pledges and Sunday gifts to the General Fund and the\n"
    "Building Fund, the contribution analysis, statements and mailing labels.\n"
    "\n"
    "Start it in the directory of its installation (where TITHORA.CFG is), in a\n"
    "terminal of at least 80 columns and 25 rows, and log on with F10 (or Alt-0)\n"
    "and a password.  Alt X at the title screen ends it; Ctrl-Z suspends it.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "\n"
    "man TITHORA.EXE tells more.\n";

}  // namespace

int main(int argc, char** argv) {
  // Comes ahead of StartUp, so that the help text is given without the title screen being set up.
  host::TakeHelpOrVersionOnly(argc, argv, "TITHORA.EXE", kHelp);
  try {
    program::StartUp();
    program::MainLoop();
  } catch (const std::bad_alloc&) {
    // Memory running out has an exit code of its own, so this handler must stand before the
    // catch-all.
    shell::EndProgram(host::kHeapOverflowError);
  } catch (...) {
    shell::EndProgram(host::kUnhandledFailureError);
  }
}
