// --help, --version and nothing else.
#include "host/program_arguments.h"

#include <cstdio>
#include <cstdlib>

#include "host/exit_codes.h"
#include "host/shown_text.h"
#include "host/version.h"

namespace host {

// Exact, case-sensitive match; the first of duplicate names wins. The result points into the
// caller's table, so it is valid only as long as that table.
const CommandHelp* HelpOf(std::span<const CommandHelp> table, std::string_view command) {
  for (const CommandHelp& help : table)
    if (help.Name == command) return &help;
  return nullptr;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " (Tithora) " + kTithoraVersion;
}

void TakeHelpOrVersionOnly(int argc, const char* const* argv, std::string_view program, std::string_view help) {
  if (argc <= 1) return;
  std::string_view argument = argv[1];
  if (argc == 2 && (argument == "--help" || argument == "-h")) {
    std::fwrite(help.data(), 1, help.size(), stdout);
    // Flushing here, before the exit status is chosen, lets output that could not be written turn
    // the status into a failure.
    std::exit(std::fflush(stdout) == 0 ? kExitNormal : kExitWrongArguments);
  }
  if (argc == 2 && argument == "--version") {
    std::printf("%s\n", VersionLine(program).c_str());
    std::exit(std::fflush(stdout) == 0 ? kExitNormal : kExitWrongArguments);
  }
  // With two or more arguments none is named, so "--help x" also ends here with the general
  // message.
  std::string refused = argc == 2 ? "unknown argument '" + ShownText(argument) + "'"
                                  : "takes no arguments but --help or --version";
  // The precision bounds the print because a string_view need not end in a null.
  std::fprintf(stderr, "%.*s: %s (try %.*s --help)\n", static_cast<int>(program.size()), program.data(),
               refused.c_str(), static_cast<int>(program.size()), program.data());
  std::exit(kExitWrongArguments);
}

}  // namespace host
