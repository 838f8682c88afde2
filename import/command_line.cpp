// Reading the arguments and running one command.
#include "import/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/exit_codes.h"
#include "host/shown_text.h"
#include "host/program_arguments.h"
#include "import/columns.h"
#include "import/import_run.h"
#include "installation/backup_archive.h"

namespace importer {
namespace {

constexpr char kProgram[] = "tithora-import";

constexpr char kUsage[] =
    "usage: tithora-import [-C DIR] COMMAND [options] FILE\n"
    "\n"
    "Brings records into the installation in the working directory (or in\n"
    "DIR), all or nothing: every row is checked first, and on any error\n"
    "nothing changes and every bad field is named.\n"
    "\n"
    "commands:\n"
    "  accounts FILE.csv   adds the accounts of a spreadsheet (with the gifts\n"
    "                      of tithora-export's Sunday columns)\n"
    "  gifts FILE.csv      adds gifts to the accounts, as Sunday entry adds them\n"
    "  restore FILE.tar.gz puts back a backup of tithora-export backup\n"
    "\n"
    "options:\n"
    "  --update                  accounts: an envelope number already held\n"
    "                            changes that account's fields (never its gifts)\n"
    "  --by-name                 gifts: the account by its last and first name\n"
    "  --fund 'VALUE=general'    gifts: a Fund value of the file and the fund it\n"
    "                            counts in (general or building)\n"
    "  --column 'HEADER=FIELD'   the field of a column the header does not tell\n"
    "  --date-format iso|us      dates as 2026-01-04 (iso) or 01/04/2026 (us)\n"
    "  --decimal-comma           amounts as 1.234,50\n"
    "  --dry-run                 tells what would be done and writes nothing\n"
    "  --again                   imports a file the journal holds once more\n"
    "\n"
    "tithora-import COMMAND --help tells more of each; tithora-import --version\n"
    "gives the version.\n";

// This table also decides which commands exist, as ParseArguments refuses a name HelpOf does not
// find in it. A new entry needs its own branch in RunCommandLine too, where whatever is neither
// restore nor accounts is imported as gifts.
constexpr host::CommandHelp kHelp[] = {
    {"accounts",
     "usage: tithora-import [-C DIR] accounts [--update] [--column 'HEADER=FIELD'] [--decimal-comma]\n"
     "                      [--dry-run] [--again] FILE.csv\n"
     "\n"
     "One account per row.  The columns are found by their header: the names\n"
     "tithora-export accounts writes, or other spellings (Envelope, Surname,\n"
     "Address, Zip Code...); --column names the rest.  The export's Sunday\n"
     "columns (\"General Fund 2026-01-04\") bring the gifts of the accounts added.\n"
     "An envelope number already held is an error, unless --update is given:\n"
     "then the cells that hold something replace that account's fields, but\n"
     "never its gifts.\n"},
    {"gifts",
     "usage: tithora-import [-C DIR] gifts [--by-name] [--fund 'VALUE=general|building']\n"
     "                      [--date-format iso|us] [--column 'HEADER=FIELD'] [--decimal-comma]\n"
     "                      [--dry-run] [--again] FILE.csv\n"
     "\n"
     "One gift per row, added to the account's gifts of a Sunday as Sunday\n"
     "entry adds them.  The account: \"Envelope Number\", or with --by-name\n"
     "\"Last Name\" and \"First Name\" of exactly one account.  The gift:\n"
     "\"General\" and \"Building\" amounts, or \"Fund\" and \"Amount\".  The day:\n"
     "a \"Date\" (the gift goes to the Sunday on or before it; 1 and 2 January\n"
     "before the first Sunday go to Sunday 1; a date of another year than the\n"
     "records' is refused) or a \"Sunday\" number.\n"},
    {"restore",
     "usage: tithora-import [-C DIR] restore FILE.tar.gz\n"
     "\n"
     "Puts back a backup that tithora-export backup wrote: every file's SHA-256\n"
     "is checked first; then the files go into an empty directory, or over an\n"
     "installation, whose files it replaces are kept aside with the ending\n"
     ".before-restore.  A damaged or foreign archive changes nothing.\n"},
};

// Returns the exit status, so that a caller can print the message and leave in one statement. The
// message may quote an argument as typed, and therefore goes through host::ShownText.
int WrongArguments(const std::string& message) {
  std::fprintf(stderr, "%s: %s (tithora-import --help tells the usage)\n", kProgram, host::ShownText(message).c_str());
  return host::kExitWrongArguments;
}

// Splits at the last '=', so the header or fund value may hold one itself: "A=B=amount" gives
// "A=B" and "amount". A text without '=' or with nothing on one side of it is refused, and pair is
// then left as it was.
bool SplitPair(std::string_view text, std::pair<std::string, std::string>& pair) {
  size_t at = text.rfind('=');
  if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) return false;
  pair = {std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
  return true;
}

struct Arguments {
  std::string Command;
  std::optional<std::string> Directory;
  // While parsing, this holds the command and what follows it; ParseArguments then moves the first
  // entry into Command, which leaves the file.
  std::vector<std::string> Operands;
  ImportOptions Import;
  bool Help = false;
  bool Version = false;
};

// Works in two steps: one pass collects options and operands in whatever order they come, then the
// checks below compare them with the command. On false, problem holds the words for
// WrongArguments; on true it is untouched.
bool ParseArguments(int argc, const char* const* argv, Arguments& arguments, std::string& problem) {
  ImportOptions& import = arguments.Import;
  // Which command was given is settled only after the loop, so these remember the options that
  // belong to a single command until it is known.
  bool byFundGiven = false, byNameGiven = false, updateGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // Takes the next argument as the value, whatever it looks like, and moves i past it so that
    // the loop does not read it again as an option or operand.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        problem = std::string(argument) + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string text;
    if (argument == "-h" || argument == "--help") {
      arguments.Help = true;
    } else if (argument == "--version") {
      arguments.Version = true;
    } else if (argument == "-C") {
      if (!value(text)) return false;
      arguments.Directory = text;
    } else if (argument == "--update") {
      import.Update = updateGiven = true;
    } else if (argument == "--by-name") {
      import.ByName = byNameGiven = true;
    } else if (argument == "--dry-run") {
      import.DryRun = true;
    } else if (argument == "--again") {
      import.Again = true;
    } else if (argument == "--decimal-comma") {
      import.DecimalComma = true;
    } else if (argument == "--date-format") {
      if (!value(text)) return false;
      if (text != "iso" && text != "us") {
        problem = "--date-format is iso (2026-01-04) or us (01/04/2026)";
        return false;
      }
      import.Dates = text == "us" ? DateForm::Us : DateForm::Iso;
    } else if (argument == "--column") {
      std::pair<std::string, std::string> pair;
      if (!value(text)) return false;
      // SplitPair has to come first, as it fills pair.second. Checking the field name here is what
      // lets FindColumns dereference the result of FieldNamed without a test.
      if (!SplitPair(text, pair) || !FieldNamed(pair.second)) {
        problem = "--column takes 'HEADER=FIELD', FIELD one of " + FieldNames();
        return false;
      }
      import.Columns.push_back(pair);
    } else if (argument == "--fund") {
      std::pair<std::string, std::string> pair;
      if (!value(text)) return false;
      // The fund is compared exactly, so "Offering=General" is refused, while the field of
      // --column may be in either letter case.
      if (!SplitPair(text, pair) || (pair.second != "general" && pair.second != "building")) {
        problem = "--fund takes 'VALUE=general' or 'VALUE=building'";
        return false;
      }
      import.Funds.push_back(pair);
      byFundGiven = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      problem = "unknown option " + std::string(argument);
      return false;
    } else {
      // A lone "-" also ends here, since the option test above asks for more than one character.
      arguments.Operands.emplace_back(argument);
    }
  }
  // Having no operand is no error yet, because --help and --version may stand alone.
  // RunCommandLine complains of the missing command after it has dealt with those two.
  if (arguments.Operands.empty()) return true;
  arguments.Command = arguments.Operands.front();
  arguments.Operands.erase(arguments.Operands.begin());
  if (host::HelpOf(kHelp, arguments.Command) == nullptr) {
    problem = "unknown command " + arguments.Command;
    return false;
  }
  // Help is let through before the operands are counted, so "gifts --help" works without a file.
  // An unknown command has already been refused, even with --help.
  if (arguments.Help) return true;
  if (arguments.Operands.size() != 1) {
    problem = arguments.Command + " takes one file";
    return false;
  }
  if (arguments.Command == "restore" && (!arguments.Import.Columns.empty() || arguments.Import.DryRun ||
                                        arguments.Import.Again || arguments.Import.DecimalComma)) {
    problem = "restore takes no options but -C DIR";
    return false;
  }
  // This check and the next one cover restore as well: "restore --fund X=general" is refused here,
  // and "restore --update" below.
  if (arguments.Command != "gifts" && (byFundGiven || byNameGiven)) {
    problem = "--fund and --by-name are options of gifts";
    return false;
  }
  if (arguments.Command != "accounts" && updateGiven) {
    problem = "--update is an option of accounts";
    return false;
  }
  return true;
}

}  // namespace

// Nothing is opened or changed until the arguments have passed every check in ParseArguments.
// --version is answered before --help when both are given.
int RunCommandLine(int argc, const char* const* argv) {
  Arguments arguments;
  std::string problem;
  if (!ParseArguments(argc, argv, arguments, problem)) return WrongArguments(problem);
  if (arguments.Version) {
    std::printf("%s\n", host::VersionLine(kProgram).c_str());
    return host::kExitNormal;
  }
  if (arguments.Help) {
    const host::CommandHelp* help = host::HelpOf(kHelp, arguments.Command);
    // std::fputs reads up to the terminating zero, so each Text in kHelp must stay a whole string
    // literal and not a part cut from a longer one. Without a matching command the general usage
    // is printed.
    std::fputs(help != nullptr ? help->Text.data() : kUsage, stdout);
    return host::kExitNormal;
  }
  if (arguments.Command.empty()) return WrongArguments("no command given");
  ImportOptions& import = arguments.Import;
  import.ShownName = arguments.Operands.front();
  import.File = std::filesystem::absolute(import.ShownName).string();
  // The directory is changed only after File was made absolute. In the other order a relative FILE
  // would be looked for in DIR: "-C records gifts g.csv" reads g.csv from where the command was
  // typed, not from records. ShownName keeps the typed form for messages.
  if (arguments.Directory && ::chdir(arguments.Directory->c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot enter %s: %s\n", kProgram, host::ShownText(*arguments.Directory).c_str(),
                 std::strerror(errno));
    return host::kExitImportRefused;
  }
  if (arguments.Command == "restore") {
    // RestoreBackup gives an exit status of its own, which is passed on unchanged, with its reason
    // in problem.
    const int status = installation::RestoreBackup(import.File, problem);
    if (status != host::kExitNormal) {
      std::fprintf(stderr, "%s: %s\n", kProgram, host::ShownText(problem).c_str());
      return status;
    }
    std::printf("%s restored\n", host::ShownText(import.ShownName).c_str());
    return host::kExitNormal;
  }
  import.Kind = arguments.Command == "accounts" ? ImportKind::Accounts : ImportKind::Gifts;
  // Kind can be chosen by one comparison because restore has returned above and ParseArguments let
  // no other names through than those of kHelp.
  return RunImport(import);
}

}  // namespace importer
