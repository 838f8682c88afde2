// The command line of TITHORA.EXE and the installer, which take no
// arguments of their own: --help and --version answer on the standard
// output and end with status 0 before anything else happens (no screen,
// no file); any other argument is refused with one line on the standard
// error and kExitWrongArguments.  tithora-export has a command line of its
// own and takes its --version line from here.
#pragma once

#include <string>
#include <string_view>

namespace host {

// "PROGRAM (Tithora) VERSION", the version set once in the build.
std::string VersionLine(std::string_view program);

// Returns when there are no arguments; otherwise ends the process.
void TakeHelpOrVersionOnly(int argc, const char* const* argv, std::string_view program, std::string_view help);

}  // namespace host
