// The command line of TITHORA.EXE and the installer, which take no
// arguments of their own: --help and --version answer on the standard
// output and end with status 0 before anything else happens (no screen,
// no file); any other argument is refused with one line on the standard
// error and kExitWrongArguments.  tithora-export has a command line of its
// own and takes its --version line from here, as does tithora-import; both
// find the help of a command in a table of CommandHelp.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace host {

// "PROGRAM (Tithora) VERSION", the version set once in the build.
std::string VersionLine(std::string_view program);

// The help text of one command of a tool with commands.
struct CommandHelp {
  std::string_view Name;
  std::string_view Text;
};

// The help of the command in the table; nullptr for a command it lacks.
const CommandHelp* HelpOf(std::span<const CommandHelp> table, std::string_view command);

// Returns when there are no arguments; otherwise ends the process.
void TakeHelpOrVersionOnly(int argc, const char* const* argv, std::string_view program, std::string_view help);

}  // namespace host
