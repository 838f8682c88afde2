// The records' year at log-on and the notice of a clock in another year.
//
// A data directory whose TITHORA.YR is missing or damaged never gets a
// year in silence: the supervisor is shown the guess and why, and the file
// is written only with the year the supervisor confirms or types (a
// damaged one set aside first); until then the year is unknown, and every
// log-on says so.  A kept year's folder is never written, not even its
// year file.  A log-on that learns nothing new writes nothing.
#include "yearend/year_at_logon.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "host/keys.h"
#include "kit/beeps.h"
#include "kit/line_input.h"
#include "kit/error_box.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/config.h"
#include "shell/program_window.h"
#include "shell/session.h"
#include "store/account_file_names.h"
#include "store/account_files.h"
#include "store/kept_year.h"
#include "store/records_year.h"

namespace yearend {
namespace {

constexpr int kLeft = 10;
constexpr int kRight = 70;
constexpr int kTop = 7;

constexpr int kYearLeft = 5;
constexpr int kYearRight = 75;

// The pages of F1 on the year's question and notices.
constexpr kit::KeyHelp kUnknownYearKeys[] = {{"Any other key", "Go on to the main menu; the year stays unknown"}};
constexpr kit::HelpPage kUnknownYearPage = {"Records' Year Unknown", kUnknownYearKeys};
constexpr kit::KeyHelp kGivenYearKeys[] = {
    {"Enter", "Write the year shown as the records' year"},
    {"Esc", "Leave the year unknown; Sunday entry stays refused"},
};
constexpr kit::KeyHelp kNoticeKeys[] = {{"Any other key", "Go on to the main menu"}};
constexpr kit::HelpPage kNoticePage = {"Records' Year", kNoticeKeys};

std::string YearFileWords(store::YearFileState state) {
  return state == store::YearFileState::Damaged
             ? std::string(store::kRecordsYearFileName) + ", the file of the records' year, holds no year."
             : std::string(store::kRecordsYearFileName) + ", the file of the records' year, is missing.";
}

// The window of an unknown year: the file named, the guess and why, the
// lines after them, and room for a prompt below them when asked; the
// window stays pushed for the caller.  Its bottom row.
int PushUnknownYearWindow(const store::RecordsYearReading& reading, const std::vector<std::string>& after,
                          bool withPrompt) {
  std::vector<std::string> lines = {YearFileWords(reading.State), "Guess: " + std::to_string(reading.Year) + " (" +
                                                                      store::YearGuessReason(reading) + ")."};
  lines.insert(lines.end(), after.begin(), after.end());
  const int lastLine = kTop + 2 + static_cast<int>(lines.size());
  const int bottom = lastLine + (withPrompt ? 4 : 3);
  kit::ErrorBeep();
  shell::PushProgramWindow(kYearLeft, kTop, kYearRight, bottom, store::YearFileProblem(reading.State));
  const uint8_t text = shell::WindowTextAttribute();
  for (size_t i = 0; i < lines.size(); ++i)
    kit::WriteText(kYearLeft + 3, kTop + 3 + static_cast<int>(i), lines[i], text);
  return bottom;
}

// The user is told, until a key; the year stays unknown.
void TellTheUserTheYearIsUnknown(const store::RecordsYearReading& reading) {
  const int bottom = PushUnknownYearWindow(reading,
                                           {"Sunday entry is refused until the supervisor logs on",
                                            "and gives the year.  Nothing has been changed."},
                                           false);
  kit::WriteCentredBetween(kYearLeft, kYearRight, bottom, " Press any key ", shell::WindowTextAttribute());
  kit::WaitForAnyKey(&kUnknownYearPage);
  kit::PopWindow();
}

// The supervisor confirms the guess or types the year; none after Esc.
std::optional<int> AskTheSupervisorForTheYear(const store::RecordsYearReading& reading) {
  std::vector<std::string> after = {"Enter confirms the year of the records' Sundays below;",
                                    "type another if it is wrong.  Esc leaves it unknown."};
  if (reading.State == store::YearFileState::Damaged)
    after.push_back(std::string("The damaged file is then kept as ") + store::kSetAsideRecordsYearFileName + ".");
  const int bottom = PushUnknownYearWindow(reading, after, true);
  long year = reading.Year;
  const int key = kit::ReadWholeNumber({28, bottom - 2, "Records' year: ", 4, kit::Frame::Single, kGivenYearKeys},
                                       store::kFirstRecordsYear, store::kLastRecordsYear, year);
  kit::PopWindow();
  if (key != host::KeyEnter) return std::nullopt;
  return static_cast<int>(year);
}

// The year given by the supervisor written, a damaged file set aside
// first; false, after the box that says why, when that fails.
bool WriteTheGivenYear(const store::RecordsYearReading& reading, int year) {
  const bool written =
      (reading.State != store::YearFileState::Damaged || store::SetAsideDamagedYearFile(shell::DataPath)) &&
      store::WriteRecordsYear(shell::DataPath, year);
  if (!written) {
    kit::ErrorBeep();
    kit::ErrorBox(std::string("CANNOT WRITE ") + store::kRecordsYearFileName + " - " + std::strerror(errno));
  }
  return written;
}

// The records' year of the data directory; unknown stays true while the
// year file gives none and no one has given it.
int YearOfTheRecords(bool keptYear, bool& unknown) {
  const store::RecordsYearReading reading = store::ReadRecordsYearState(shell::DataPath, calendar::TodayYear);
  unknown = reading.State != store::YearFileState::Certain;
  if (!unknown || keptYear) return reading.Year;
  if (!shell::IsSupervisor) {
    TellTheUserTheYearIsUnknown(reading);
    return reading.Year;
  }
  std::optional<int> given = AskTheSupervisorForTheYear(reading);
  if (!given) return reading.Year;
  unknown = !WriteTheGivenYear(reading, *given);
  return *given;
}

// The data path of the directory that holds a kept year's folder: the
// path without its last component (C:\GIFTS\DATA\Y2026\ gives
// C:\GIFTS\DATA\), or the program's own directory, cut to the notice's
// width.
std::string DataDirectoryAbove(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  const size_t cut = path.find_last_of("\\/:");
  path = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  if (path.empty()) return "of the program (an empty path)";
  constexpr size_t kRoom = 33;
  return path.size() <= kRoom ? path : "..." + path.substr(path.size() - (kRoom - 3));
}

std::vector<std::string> NoticeLines(int records, int today, bool keptYear) {
  const std::string r = std::to_string(records), t = std::to_string(today);
  if (keptYear)
    return {"This is the kept year " + r + ": its files are only read.",
            "The analysis, the statements and the labels are those",
            "of the whole year " + r + ".  Sunday entry and every change",
            "to the accounts are refused here.",
            "To go back: Maintenance Menu, \"set new data file Path\"",
            "to the data directory " + DataDirectoryAbove(shell::DataPath)};
  std::vector<std::string> lines = {"The records are of " + r + ", today is in " + t + ".",
                                    "Sunday entry is refused until the years agree."};
  if (records > today) {
    lines.push_back("The new year " + r + " has been begun: enter its gifts");
    lines.push_back("from 1 January " + r + " on.  Check the clock if it is wrong.");
  } else if (shell::IsSupervisor) {
    lines.push_back("Print what " + r + " still needs (statements, analysis),");
    lines.push_back("then choose \"begin a new Year\" in the Maintenance Menu.");
  } else {
    lines.push_back("Ask the supervisor to print what " + r + " still needs");
    lines.push_back("and to begin the new year.");
  }
  return lines;
}

void ShowNotice(const std::vector<std::string>& lines, int records) {
  const int bottom = kTop + 4 + static_cast<int>(lines.size()) + 1;
  kit::ErrorBeep();
  shell::PushProgramWindow(kLeft, kTop, kRight, bottom, "RECORDS OF " + std::to_string(records));
  const uint8_t text = shell::WindowTextAttribute();
  for (size_t i = 0; i < lines.size(); ++i) kit::WriteText(kLeft + 3, kTop + 3 + static_cast<int>(i), lines[i], text);
  kit::WriteCentredBetween(kLeft, kRight, bottom, " Press any key ", text);
  kit::WaitForAnyKey(&kNoticePage);
  kit::PopWindow();
}

}  // namespace

void TakeUpRecordsYear() {
  const bool keptYear = store::AccountFilesReadOnly;
  const int records = YearOfTheRecords(keptYear, shell::RecordsYearUnknown);
  calendar::SetRecordsYear(static_cast<uint16_t>(records), keptYear);
  if (shell::RecordsYearUnknown && !keptYear) return;
  if (keptYear || calendar::RecordsYearIsNotToday())
    ShowNotice(NoticeLines(records, calendar::TodayYear, keptYear), records);
}

}  // namespace yearend
