// Reading the arguments and running one command.
#include "export/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/calendar.h"
#include "csv/csv_text.h"
#include "export/accounts_csv.h"
#include "export/output.h"
#include "export/statement_files.h"
#include "export/sunday_totals.h"
#include "export/sundays_csv.h"
#include "export/year_chart.h"
#include "host/dos_path.h"
#include "host/exit_codes.h"
#include "host/shown_text.h"
#include "host/io.h"
#include "host/program_arguments.h"
#include "installation/backup_archive.h"
#include "installation/installation.h"
#include "pages/pages_pdf.h"
#include "store/kept_year.h"

namespace exporter {
namespace {

constexpr char kProgram[] = "tithora-export";
constexpr char kPrinterFileName[] = "LPT1";

constexpr char kUsage[] =
    "usage: tithora-export [-C DIR] COMMAND [options]\n"
    "\n"
    "Reads the installation in the working directory (or in DIR) and writes\n"
    "what a treasurer takes elsewhere.  The account files are only read.\n"
    "\n"
    "commands:\n"
    "  accounts [-o FILE]          every account as CSV\n"
    "  sundays [-o FILE]           the totals of every Sunday as CSV\n"
    "  pdf [LPT1] [--a4] [-o FILE] the printed output as a PDF\n"
    "  chart [-o FILE]             the year so far as a PNG, SVG or PDF picture\n"
    "  years                       the records' year and the kept years\n"
    "  statements [--a4] [-o DIR]  every statement as a PDF of its own, and all\n"
    "                              of them in one\n"
    "  backup -o FILE.tar.gz       the data directory and the installation's\n"
    "                              files, for tithora-import restore\n"
    "\n"
    "--year YEAR reads the kept year YEAR (2026, or its folder, Y2026B)\n"
    "instead of the current one.\n"
    "\n"
    "tithora-export COMMAND --help tells more of each; tithora-export --version\n"
    "gives the version.\n";

// ParseArguments also uses this table as the list of valid commands: a name without an entry here
// is refused as unknown.
constexpr host::CommandHelp kHelp[] = {
    {"accounts",
     "usage: tithora-export [-C DIR] accounts [-o FILE]\n"
     "\n"
     "One CSV row per account in envelope-number order: envelope number, name\n"
     "and address, the two weekly pledges, the gifts of each fund to date, and\n"
     "the 53 Sunday gifts of each fund, the columns named by their Sunday's date.\n"
     "UTF-8, amounts with two decimals.  Without -o on the standard output.\n"},
    {"sundays",
     "usage: tithora-export [-C DIR] sundays [-o FILE]\n"
     "\n"
     "One CSV row per Sunday of the year: its number and date, the number of\n"
     "accounts that gave to each fund, the total of each fund and their sum.\n"
     "Without -o on the standard output.\n"},
    {"pdf",
     "usage: tithora-export [-C DIR] pdf [LPT1] [--a4] [-o FILE.pdf]\n"
     "\n"
     "The printed output (the file LPT1 of the installation, or the file named)\n"
     "as a PDF, one page per form feed, on US Letter or, with --a4, on A4; a\n"
     "page longer than a sheet goes on on the next.  Without -o, or with -o -,\n"
     "on the standard output, unless that is a terminal.\n"},
    {"chart",
     "usage: tithora-export [-C DIR] chart [-o FILE.png|FILE.svg|FILE.pdf]\n"
     "\n"
     "The year so far as one picture: the weekly gifts of each fund as bars,\n"
     "the weekly pledges of each fund as lines, the quarters marked.  The kind\n"
     "of picture follows the name of FILE; without -o a PNG on the standard\n"
     "output, unless that is a terminal.\n"},
    {"statements",
     "usage: tithora-export [-C DIR] statements [--year YEAR] [--a4] [-o DIR]\n"
     "\n"
     "The statements of the year as PDFs, for donors who get them by e-mail:\n"
     "one file per account, named by its envelope number and last name\n"
     "(7-Smith.pdf), and statements.pdf with all of them for printing; each\n"
     "statement as the program prints it, one to a page.  The text of\n"
     "STATEMNT.TXT (UTF-8 or code page 437) in the installation directory,\n"
     "when there is one, stands under each statement.  Without -o into\n"
     "statements-YEAR of the current directory.\n"},
    {"backup",
     "usage: tithora-export [-C DIR] backup -o FILE.tar.gz\n"
     "\n"
     "One archive of everything to keep: the data directory's account files,\n"
     "year file, kept years and import journal, with the installation's\n"
     "TITHORA.CFG and STATEMNT.TXT, read under the lock so that they agree,\n"
     "and a manifest of their SHA-256 sums.  The archive is private (0600);\n"
     "tithora-import restore checks it and puts it back.\n"},
    {"years",
     "usage: tithora-export [-C DIR] years [-o FILE]\n"
     "\n"
     "The year of the records and every year kept by \"begin a new Year\"\n"
     "(the folders Y2026, ... of the data directory), one line each: the\n"
     "year, its folder, its accounts and the gifts to date of each fund.\n"},
};

// An empty optional means that the option was not given. RunCommandLine makes the output and
// printer paths absolute before it changes directory, so the commands can use them as they stand.
struct Arguments {
  std::string Command;
  std::optional<std::string> Directory;
  std::optional<std::string> Output;
  std::optional<std::string> PrinterFile;
  std::optional<std::string> Year;
  // Kept because the default folder of the statements goes where the program was started, not into
  // the directory of -C.
  std::string InvokingDirectory;
  bool A4 = false;
  bool Help = false;
  bool Version = false;
};

// Hands back the status it was given, so that a caller can report and leave in one expression.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, host::ShownText(message).c_str());
  return status;
}

int WrongArguments(const std::string& message) {
  return Fail(host::kExitWrongArguments, message + " (tithora-export --help tells the usage)");
}

// False, with the message in problem, for arguments that make no command.
bool ParseArguments(int argc, const char* const* argv, Arguments& arguments, std::string& problem) {
  // Options may stand before or after the operands, so the operands are gathered first and judged
  // once the whole line is read.
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // Takes the next argument as the value whatever it looks like, so "-o -" works, and moves i
    // past it. An option given twice keeps its last value.
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= argc) {
        problem = std::string(argument) + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    // Help and version are only noted here. "--help --bogus" still fails, because RunCommandLine
    // looks at these flags after the whole line has parsed.
    if (argument == "-h" || argument == "--help") {
      arguments.Help = true;
    } else if (argument == "--version") {
      arguments.Version = true;
    } else if (argument == "-C") {
      if (!value(arguments.Directory)) return false;
    } else if (argument == "-o") {
      if (!value(arguments.Output)) return false;
    } else if (argument == "--year") {
      if (!value(arguments.Year)) return false;
    } else if (argument == "--a4") {
      arguments.A4 = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" is one character long, so it does not come here but counts as an operand.
      problem = "unknown option " + std::string(argument);
      return false;
    } else {
      operands.emplace_back(argument);
    }
  }
  // A missing command is no error yet, since --help and --version can stand alone; RunCommandLine
  // refuses it after it has dealt with those two.
  if (operands.empty()) return true;
  arguments.Command = operands[0];
  if (host::HelpOf(kHelp, arguments.Command) == nullptr) {
    problem = "unknown command " + arguments.Command;
    return false;
  }
  // The second operand is the file to print from, so "pdf LPT1" passes and "accounts LPT1" does
  // not.
  size_t allowed = arguments.Command == "pdf" ? 2 : 1;
  if (operands.size() > allowed) {
    problem = "too many arguments for " + arguments.Command;
    return false;
  }
  if (operands.size() == 2) arguments.PrinterFile = operands[1];
  // None of these works on one chosen year: pdf starts from printed output, years lists them all
  // and backup takes the data directory. Refusing the option keeps it from being dropped without a
  // word.
  if (arguments.Year && (arguments.Command == "pdf" || arguments.Command == "years" || arguments.Command == "backup")) {
    problem = "--year is no option of " + arguments.Command;
    return false;
  }
  if (arguments.A4 && arguments.Command != "pdf" && arguments.Command != "statements") {
    problem = "--a4 is an option of pdf and statements alone";
    return false;
  }
  return true;
}

// A relative path is joined to the current directory at the moment of the call, so this has to run
// before the chdir of -C. The file need not exist, as an output file often does not.
std::string FromInvokingDirectory(const std::string& path) { return std::filesystem::absolute(path).string(); }

// Writes a result made whole in memory.
int Deliver(const Arguments& arguments, std::string_view bytes, bool binary) {
  Output output;
  std::string problem;
  if (!OpenOutput(arguments.Output, binary, output, problem)) return Fail(host::kExitExportFailed, problem);
  // A failed write is kept in output and not returned, so the result of CloseOutput decides
  // whether the delivery succeeded.
  WriteOutput(output, bytes);
  if (!CloseOutput(output, problem)) return Fail(host::kExitExportFailed, problem);
  return host::kExitNormal;
}

// The accounts go out in pieces: the CSV of many accounts is large.
int DeliverAccounts(const Arguments& arguments) {
  Output output;
  std::string problem;
  if (!OpenOutput(arguments.Output, false, output, problem)) return Fail(host::kExitExportFailed, problem);
  // The account data is open and the calendar computed by now, since WithAccountData calls this
  // function; the rows depend on both.
  WriteAccountsCsv([&output](std::string_view piece) { WriteOutput(output, piece); });
  if (!CloseOutput(output, problem)) return Fail(host::kExitExportFailed, problem);
  return host::kExitNormal;
}

// The data path of the installation, or of the kept year asked for.
bool DataPathOf(const Arguments& arguments, shell::ConfigRecord& config, std::string& dataPath, std::string& problem) {
  if (!installation::FindInstallation(config, dataPath, problem)) return false;
  // With --year, dataPath is both input and result: the kept year is looked up from the data
  // directory, and its own path then replaces it.
  return !arguments.Year || installation::ChooseYear(dataPath, *arguments.Year, dataPath, problem);
}

// Reads the configuration and the data file of the year, then makes the
// result, dated by the records' year.
template <typename Make>
int WithAccountData(const Arguments& arguments, Make make) {
  // The order of the steps matters: the data file is opened, its year made certain and the
  // calendar computed from it before make runs, because Sunday dates and totals to date come from
  // the calendar values. Once the file is open, each return below closes it first. What make
  // returns becomes the exit status.
  shell::ConfigRecord config;
  std::string dataPath;
  std::string problem;
  if (!DataPathOf(arguments, config, dataPath, problem)) return Fail(host::kExitExportFailed, problem);
  int status = installation::OpenAccountData(dataPath, problem);
  if (status != host::kExitNormal) return Fail(status, problem);
  if (!installation::CertainRecordsYear(dataPath, problem)) {
    installation::CloseAccountData();
    return Fail(host::kExitExportFailed, problem);
  }
  installation::ComputeCalendarOfRecords(dataPath);
  status = make(config);
  installation::CloseAccountData();
  return status;
}

// One line per year: the records' own, then each kept year.  A year that
// cannot be read is named on its line and on standard error, the others
// are listed all the same, and the status then says the listing is not
// whole.
int RunYears(const Arguments& arguments) {
  shell::ConfigRecord config;
  std::string dataPath;
  std::string problem;
  if (!installation::FindInstallation(config, dataPath, problem)) return Fail(host::kExitExportFailed, problem);
  std::string listing = "year  folder   accounts  General Fund  Building Fund\n";
  // Each pair is a data path and the name shown for it. A folder is joined to the data path with
  // nothing between them, so the data path has to end in its own separator.
  std::vector<std::pair<std::string, std::string>> years = {{dataPath, "current"}};
  for (const std::string& folder : store::KeptYearFolders(dataPath)) years.emplace_back(dataPath + folder + "\\", folder);
  bool whole = true;
  char line[512];
  for (const auto& [path, folder] : years) {
    int status = installation::OpenAccountData(path, problem);
    // Files in use end the whole listing with nothing delivered, whereas other failures only mark
    // the line of their year.
    if (status == host::kExitDataFilesInUse) return Fail(status, problem);
    // A file that opened but whose year is not certain is closed here and given a failure status,
    // so the branch below handles it like one that did not open and has nothing left to close.
    if (status == host::kExitNormal && !installation::CertainRecordsYear(path, problem)) {
      installation::CloseAccountData();
      status = host::kExitExportFailed;
    }
    if (status != host::kExitNormal) {
      whole = false;
      // Called for its message alone; the status it returns is dropped, and whole carries the
      // failure to the end.
      Fail(status, folder + ": " + problem);
      std::snprintf(line, sizeof line, "%4s  %-7s  cannot be read: %s\n", "", folder.c_str(), problem.c_str());
      listing += line;
      continue;
    }
    // The calendar values are shared by the whole program, so they are set anew for each file
    // before its figures are summed. RecordsYear, printed below, comes from them too.
    installation::ComputeCalendarOfRecords(path);
    YearFigures figures = ComputeYearFigures();
    installation::CloseAccountData();
    std::string general, building;
    csv::AppendMoney(general, figures.General);
    csv::AppendMoney(building, figures.Building);
    std::snprintf(line, sizeof line, "%4d  %-7s  %8d  %12s  %13s\n", calendar::RecordsYear, folder.c_str(),
                  figures.Accounts, general.c_str(), building.c_str());
    listing += line;
  }
  const int delivered = Deliver(arguments, listing, false);
  // A failed delivery takes precedence over an unreadable year. With one of three years unreadable
  // and the listing written, delivered is kExitNormal and whole is false, so the result is
  // kExitExportFailed.
  return delivered != host::kExitNormal || whole ? delivered : host::kExitExportFailed;
}

// The PDF is drawn as LPT1 is read and written out sheet by sheet, so
// that neither grows in memory with the number of pages.
int RunPdf(const Arguments& arguments) {
  std::string name = arguments.PrinterFile.value_or(kPrinterFileName);
  // Without waiting: LPT1 may be a pipe that a script reads, which would
  // not open before a writer came.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
  // A file named by the user is already an absolute host path and is opened directly. The default
  // LPT1 is a DOS name, which host::OpenDosFile resolves after the change to the directory of -C.
  int fd = arguments.PrinterFile ? ::open(name.c_str(), flags) : host::OpenDosFile(kPrinterFileName, flags);
  if (fd < 0)
    return Fail(host::kExitExportFailed, "cannot read " + (arguments.PrinterFile ? name : host::DosNameWithHostPath(name)) +
                                             ": " + host::FileFailureText(errno));
  // The open above lets a pipe or a device through, so the kind of file is checked on the
  // descriptor, which stays bound to the same file even if the name is given to another.
  struct stat status {};
  if (::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) {
    ::close(fd);
    return Fail(host::kExitExportFailed, "cannot read " + name + ": not a regular file");
  }
  Output output;
  std::string problem;
  // The output is opened only once the input is, so a missing LPT1 ends the command before the
  // output is touched.
  if (!OpenOutput(arguments.Output, true, output, problem)) {
    ::close(fd);
    return Fail(host::kExitExportFailed, problem);
  }
  int readErrno = 0;
  bool drawn = pages::PrintedFilePdf(
      fd, arguments.A4 ? pages::Paper::A4 : pages::Paper::Letter, "Tithora printed output: " + name,
      [&output](std::string_view bytes) {
        // Tells PrintedFilePdf after each piece whether the output still takes bytes, so that it
        // need not draw the remaining pages for nothing.
        WriteOutput(output, bytes);
        return output.Errno == 0;
      },
      problem, readErrno);
  ::close(fd);
  // A drawing that failed is not put in place as the file -o names.
  const bool writeFailed = output.Errno != 0;
  // When the drawing fails but every write went well, Errno is still 0 and CloseOutput would take
  // the file for a good one. ECANCELED marks it as failed; writeFailed was read before this, so
  // the mark is not mistaken for a real write error.
  if (!drawn && !writeFailed) output.Errno = ECANCELED;
  std::string closeProblem;
  bool closed = CloseOutput(output, closeProblem);
  // The messages go from cause to effect: a read error first, then a failed write or close, then
  // the drawing's own problem. After a cancelled drawing closeProblem is passed over, because it
  // would tell of the cancelling and not of its cause.
  if (readErrno != 0) return Fail(host::kExitExportFailed, "cannot read " + name + ": " + std::strerror(readErrno));
  if (writeFailed || (drawn && !closed)) return Fail(host::kExitExportFailed, closeProblem);
  if (!drawn) return Fail(host::kExitExportFailed, name + ": " + problem);
  return host::kExitNormal;
}

// No value means that the file name ends in none of the three extensions. Case does not count:
// "Year.PDF" has the extension ".PDF", which is lowered to ".pdf" before it is compared.
std::optional<ChartFormat> ChartFormatOf(const Arguments& arguments) {
  if (!arguments.Output) return ChartFormat::Png;
  std::string extension = std::filesystem::path(*arguments.Output).extension().string();
  // tolower is defined for unsigned char values and EOF alone, so a char that may be negative is
  // converted first.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".png") return ChartFormat::Png;
  if (extension == ".svg") return ChartFormat::Svg;
  if (extension == ".pdf") return ChartFormat::Pdf;
  return std::nullopt;
}

// The backup is read under the shared lock, so that no program changes the
// files half-way through.
int RunBackup(const Arguments& arguments) {
  // "-o -" ends here as well, since RunCommandLine has turned it into no output at all.
  if (!arguments.Output) return WrongArguments("backup writes an archive: name it with -o FILE.tar.gz");
  shell::ConfigRecord config;
  std::string dataPath;
  std::string problem;
  if (!installation::FindInstallation(config, dataPath, problem)) return Fail(host::kExitExportFailed, problem);
  // No record is read through the open file here; it is opened for the lock, which has to be held
  // until WriteBackup has returned.
  int status = installation::OpenAccountData(dataPath, problem);
  if (status != host::kExitNormal) return Fail(status, problem);
  const bool written = installation::WriteBackup(dataPath, *arguments.Output, problem);
  installation::CloseAccountData();
  return written ? host::kExitNormal : Fail(host::kExitExportFailed, problem);
}

// The first three do without WithAccountData: pdf needs no account data, backup no calendar, and
// years opens one file after another. What no branch takes is drawn as the chart, so a new command
// needs its own branch above that, besides its entry in kHelp.
int RunCommand(const Arguments& arguments) {
  if (arguments.Command == "pdf") return RunPdf(arguments);
  if (arguments.Command == "backup") return RunBackup(arguments);
  if (arguments.Command == "years") return RunYears(arguments);
  if (arguments.Command == "statements")
    return WithAccountData(arguments, [&](const shell::ConfigRecord& config) {
      // RecordsYear can be used here because WithAccountData has computed the calendar before it
      // calls this. For records of 2026 the default folder is statements-2026.
      std::string directory = arguments.Output.value_or(
          (std::filesystem::path(arguments.InvokingDirectory) / ("statements-" + std::to_string(calendar::RecordsYear)))
              .string());
      int written = 0;  // every account's, when it succeeds
      std::string problem;
      if (!WriteStatementFiles(config, directory, arguments.A4 ? pages::Paper::A4 : pages::Paper::Letter, written, problem))
        return Fail(host::kExitExportFailed, problem);
      return host::kExitNormal;
    });
  if (arguments.Command == "accounts")
    return WithAccountData(arguments, [&](const shell::ConfigRecord&) { return DeliverAccounts(arguments); });
  if (arguments.Command == "sundays")
    return WithAccountData(arguments, [&](const shell::ConfigRecord&) {
      return Deliver(arguments, SundaysCsv(ComputeSundayTotals()), false);
    });
  // The format is settled before any data is opened, so a wrong extension is reported without
  // reading the installation.
  std::optional<ChartFormat> format = ChartFormatOf(arguments);
  if (!format) return WrongArguments("a chart is a .png, .svg or .pdf file");
  return WithAccountData(arguments, [&](const shell::ConfigRecord& config) {
    std::string picture;
    std::string problem;
    // The picture is made whole in memory first, so a drawing that fails never gets as far as
    // opening the output.
    if (!YearChart(ComputeSundayTotals(), config.ChurchName, *format, picture, problem))
      return Fail(host::kExitExportFailed, problem);
    return Deliver(arguments, picture, true);
  });
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv) {
  Arguments arguments;
  std::string problem;
  if (!ParseArguments(argc, argv, arguments, problem)) return WrongArguments(problem);
  // Version and help come before the checks of command and directory, so they work outside an
  // installation. The fresh Arguments carries no -o, which sends the text to the standard output
  // even when a file was named.
  if (arguments.Version) return Deliver(Arguments{}, host::VersionLine(kProgram) + "\n", false);
  if (arguments.Help) {
    // "pdf --help" finds the entry of pdf; --help alone leaves the command empty, which has no
    // entry, and gives the general usage.
    const host::CommandHelp* help = host::HelpOf(kHelp, arguments.Command);
    return Deliver(Arguments{}, help != nullptr ? help->Text : kUsage, false);
  }
  if (arguments.Command.empty()) return WrongArguments("no command given");
  // This has to come before "-" is cleared below; after that, statements would look as if no -o
  // had been given and would write into its default folder.
  if (arguments.Command == "statements" && arguments.Output && *arguments.Output == "-")
    return WrongArguments("statements writes a folder of files: name it with -o DIR");
  // "-o -" is the standard output, as for most tools, so that a PDF can go
  // straight into lp.
  if (arguments.Output && *arguments.Output == "-") arguments.Output.reset();
  // From here the order is fixed: the paths and the starting directory are taken while the program
  // is still where it was started, and only then does chdir move it. Started in /tmp with "-C
  // books -o out.csv", it writes /tmp/out.csv and not /tmp/books/out.csv.
  if (arguments.Output) arguments.Output = FromInvokingDirectory(*arguments.Output);
  arguments.InvokingDirectory = std::filesystem::current_path().string();
  if (arguments.PrinterFile) arguments.PrinterFile = FromInvokingDirectory(*arguments.PrinterFile);
  // A relative -C is itself taken from the starting directory. The installation is looked for only
  // after this step, so a directory that cannot be entered ends the run before any command begins.
  if (arguments.Directory && ::chdir(arguments.Directory->c_str()) != 0)
    return Fail(host::kExitExportFailed, "cannot enter " + *arguments.Directory + ": " + std::strerror(errno));
  return RunCommand(arguments);
}

}  // namespace exporter
