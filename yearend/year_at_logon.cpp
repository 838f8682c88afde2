// The records' year at log-on and the notice of a clock in another year.
//
// A data directory without TITHORA.YR (every installation made before it)
// takes the year of the data file's last change, and the file is written
// at once; the notice then shows that year, so that a wrong guess is seen.
// A kept year's folder is never written, not even its year file.
#include "yearend/year_at_logon.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/config.h"
#include "shell/program_window.h"
#include "shell/session.h"
#include "store/account_files.h"
#include "store/kept_year.h"
#include "store/records_year.h"

namespace yearend {
namespace {

constexpr int kLeft = 10;
constexpr int kRight = 70;
constexpr int kTop = 7;

int YearOfTheRecords(bool keptYear) {
  bool guessed = false;
  int year = store::RecordsYearOf(shell::DataPath, calendar::TodayYear, &guessed);
  if (guessed && !keptYear) store::WriteRecordsYear(shell::DataPath, year);
  return year;
}

std::vector<std::string> NoticeLines(int records, int today, bool keptYear) {
  const std::string r = std::to_string(records), t = std::to_string(today);
  if (keptYear)
    return {"This is the kept year " + r + ": its files are only read.",
            "The analysis, the statements and the labels are those",
            "of the whole year " + r + ".  Sunday entry and every change",
            "to the accounts are refused here."};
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
  kit::WaitForAnyKey();
  kit::PopWindow();
}

}  // namespace

void TakeUpRecordsYear() {
  const bool keptYear = store::AccountFilesReadOnly;
  const int records = YearOfTheRecords(keptYear);
  calendar::SetRecordsYear(static_cast<uint16_t>(records), keptYear);
  if (keptYear || calendar::RecordsYearIsNotToday())
    ShowNotice(NoticeLines(records, calendar::TodayYear, keptYear), records);
}

}  // namespace yearend
