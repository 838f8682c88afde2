// make_demo FOLDER [--date YYYY-MM-DD]
//   Writes a demo installation into FOLDER (made when missing): start
//   TITHORA.EXE with FOLDER as its working directory.  The gifts are those
//   of the current year up to today, or up to the date given.  A folder
//   that already holds an installation is left alone.
// make_demo --passwords
//   Tells the two demo passwords.
//
// The tool has no screen: it runs on the headless platform, whose clock it
// sets from the host's clock (or the date given), so that a fatal error of
// the file layer comes back here as an end of the program instead of
// waiting for a key at a screen nobody sees.
//
// Exit codes: 0 written (or the passwords told), 1 not written, 2 wrong
// arguments.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/day_number.h"
#include "host/dos_path.h"
#include "host/headless.h"
#include "kit/window.h"
#include "store/access_error.h"
#include "tools/demo_installation.h"

namespace {

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kWrongArguments = 2;

int Usage() {
  std::fprintf(stderr,
               "usage: make_demo FOLDER [--date YYYY-MM-DD]\n"
               "       make_demo --passwords\n");
  return kWrongArguments;
}

// Noon of a day: only the date counts.
host::LocalTime NoonOf(int year, int month, int day) {
  host::LocalTime noon;
  noon.Year = year;
  noon.Month = month;
  noon.Day = day;
  noon.Hour = 12;
  return noon;
}

// YYYY-MM-DD, a date the calendar can count (1900 to 2079).
std::optional<host::LocalTime> ParseDate(std::string_view text) {
  int year = 0;
  int month = 0;
  int day = 0;
  char end = 0;
  if (std::sscanf(std::string(text).c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3) return std::nullopt;
  if (year > 2079 || calendar::DayCountOf(year, month, day) < 0) return std::nullopt;
  return NoonOf(year, month, day);
}

// Today by the host's clock.
host::LocalTime HostToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return NoonOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int Fail(const std::string& folder, const std::string& problem) {
  std::fprintf(stderr, "make_demo: no demo written in %s: %s\n", folder.c_str(), problem.c_str());
  return kNotWritten;
}

// A fatal error of the file layer, which has written its report.
int FileError(const std::string& folder) {
  return Fail(folder, "file error " + std::to_string(store::AccessStatus) + ", see TACCESS.ERR there");
}

int WriteDemo(const std::string& folder, const host::LocalTime& today) {
  // Private to its owner, as an installation is.
  if (::mkdir(folder.c_str(), host::kPrivateDirectoryMode) != 0 && errno != EEXIST)
    return Fail(folder, std::strerror(errno));
  if (::chdir(folder.c_str()) != 0) return Fail(folder, "cannot enter the folder");

  host::headless::Reset();
  host::headless::SetClock(today);
  kit::StartKit();
  tools::DemoSummary summary;
  std::string problem;
  try {
    if (!tools::WriteDemoInstallation(summary, problem)) return Fail(folder, problem);
  } catch (const host::headless::ProgramEnded&) {
    return FileError(folder);
  } catch (const host::headless::ScriptExhausted&) {
    return FileError(folder);  // the error window waited for a key
  } catch (const std::bad_alloc&) {
    return Fail(folder, "not enough memory");
  }
  std::printf("make_demo: wrote a demo installation of %d accounts with the gifts of %d Sundays in %s\n",
              summary.Accounts, summary.SundaysGiven, folder.c_str());
  return kWritten;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--passwords") {
    std::printf("The demo user password is %s, the supervisor password is %s.\n", tools::kDemoUserPassword,
                tools::kDemoSupervisorPassword);
    return kWritten;
  }
  if (argc == 2 && argv[1][0] != '-') return WriteDemo(argv[1], HostToday());
  if (argc == 4 && argv[1][0] != '-' && std::string_view(argv[2]) == "--date") {
    std::optional<host::LocalTime> date = ParseDate(argv[3]);
    if (!date) return Usage();
    return WriteDemo(argv[1], *date);
  }
  return Usage();
}
