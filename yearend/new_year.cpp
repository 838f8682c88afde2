// "begin a new Year": the menu of the three degrees of clearing, the
// warning, and the progress windows of clearing the year and of making
// empty files (the file work: store/new_year_files.h, store/index_rebuild.h).
//
// Before any clearing touches a file, the year is kept: the three account
// files and the year file are copied whole into a read-only folder of the
// data directory named after the year (store/kept_year.h); when that copy
// cannot be made, nothing is cleared.  Every step that rewrites a file then
// writes it whole under a temporary name and renames it over the real one,
// so a kill at any moment leaves the old year's files (with no kept copy,
// or a whole one) or the new ones with a whole kept copy.  The new year's
// year file follows the data file (store/records_year.h).  "remove Everything" replaces the two
// indexes before the data file, so that the data file is never empty
// while the old indexes still point into it.
#include "yearend/new_year.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "calendar/calendar.h"
#include "host/dos_path.h"
#include "host/screen.h"
#include "kit/beeps.h"
#include "kit/key_help.h"
#include "kit/menu.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "shell/program_window.h"
#include "store/access_error.h"
#include "store/account_file_names.h"
#include "store/account_files.h"
#include "store/index_rebuild.h"
#include "store/indexed_files.h"
#include "store/kept_year.h"
#include "store/new_year_files.h"
#include "store/records_year.h"

namespace yearend {

std::string KeptYearFolder;

namespace {

constexpr int kClearGifts = 1;
constexpr int kClearGiftsAndPledges = 2;
constexpr int kRemoveEverything = 3;
constexpr int kRemoveNothing = 4;
// The terminal is brought up to date with the count this often.
constexpr int32_t kRecordsPerShownCount = 97;
// What stands after a failure before the new data file's rename.
constexpr const char* kOldYearInUse = "Nothing has been cleared; the old year is in use.";
constexpr const char* kRepairMendsTheIndexes = "The old accounts stay: \"Repair index files\" mends them.";

// The pages of F1 on the new year's menu, questions and windows.
constexpr std::string_view kNothingCleared = "Back to the main menu; nothing is cleared";
constexpr kit::KeyHelp kNewYearMenuKeys[] = {{"Esc", kNothingCleared}};
constexpr kit::KeyHelp kYearToClearKeys[] = {
    {"Y", "Go on to the menu of what to clear for the new year"},
    {"Any other key", kNothingCleared},
};
constexpr kit::HelpPage kYearToClearPage = {"Begin The New Year", kYearToClearKeys};
constexpr kit::KeyHelp kLossKeys[] = {
    {"Y", "Clear what was chosen (the year is kept first)"},
    {"Any other key", kNothingCleared},
};
constexpr kit::HelpPage kLossPage = {"Data Is About To Be Lost", kLossKeys};
constexpr kit::KeyHelp kNotClearedKeys[] = {{"Any other key", "Back to the main menu"}};
constexpr kit::HelpPage kNotClearedPage = {"New Year Set Up", kNotClearedKeys};
constexpr kit::KeyHelp kWhereKeptKeys[] = {
    {"Any other key", "Back to the main menu (note the folder first)"},
};
constexpr kit::HelpPage kWhereKeptPage = {"Year Kept", kWhereKeptKeys};

// Only Y or y goes on; F1 shows the page and the question stays.
bool OnlyYGoesOn(const kit::HelpPage& page) {
  kit::KeyHelpScope help(page);
  const int key = kit::ReadKey();
  return key == 'Y' || key == 'y';
}

// The year the cleared records are for: the records' year plus one, or
// the clock's year when that is later (a year skipped).
int NewRecordsYear() { return std::max<int>(calendar::RecordsYear + 1, calendar::TodayYear); }

// The Sundays of the records' year after today, "52" or "50-52"; empty
// when none is to come.
std::string SundaysStillToCome() {
  const int32_t today = calendar::DayCountOf(calendar::TodayYear, calendar::TodayMonth, calendar::TodayDay);
  const int last = calendar::QuarterLastSunday(4);
  int first = 1;
  while (first <= last && int32_t{calendar::FirstSunday} + 7 * (first - 1) <= today) ++first;
  if (first > last) return {};
  return first == last ? std::to_string(last) : std::to_string(first) + "-" + std::to_string(last);
}

// Before a clearing that would split the records' year (Sundays of it
// still to come) or clear a year begun this January: the window says so
// and only Y or y goes on.  True when nothing stands in the way.
bool ConfirmTheYearToClear() {
  const std::string records = std::to_string(calendar::RecordsYear), next = std::to_string(NewRecordsYear());
  std::string first, second;
  if (calendar::RecordsYear == calendar::TodayYear && calendar::TodayMonth == 1) {
    first = "RECORDS ALREADY OF " + records;
    second = "The new year " + records + " has been begun already.";
  } else {
    const std::string toCome = SundaysStillToCome();
    if (toCome.empty()) return true;
    first = "SUNDAYS " + toCome + " OF " + records + " STILL TO COME";
    second = "Their gifts would not be in " + records + "'s records.";
  }
  kit::ErrorBeep();
  shell::PushProgramWindow(15, 7, 65, 14, "NEW YEAR SET UP");
  const uint8_t text = shell::WindowTextAttribute();
  kit::WriteCentredBetween(15, 65, 10, first, text);
  kit::WriteCentredBetween(15, 65, 11, second, text);
  kit::WriteCentredBetween(15, 65, 12, "Clear it and begin " + next + " (Y/N)?", text);
  const bool yes = OnlyYGoesOn(kYearToClearPage);
  kit::PopWindow();
  return yes;
}

// A window that says why, until a key; nothing has been cleared (or the
// last line says what happened instead).
void ShowNotCleared(const std::string& why, const std::string& problem,
                    const std::string& outcome = "Nothing has been cleared.") {
  kit::ErrorBeep();
  shell::PushProgramWindow(10, 7, 70, 14, "NEW YEAR SET UP");
  const uint8_t text = shell::WindowTextAttribute();
  kit::WriteText(13, 10, why, text);
  kit::WriteText(13, 11, problem.substr(0, 55), text);
  kit::WriteText(13, 12, outcome, text);
  kit::WriteCentredBetween(10, 70, 14, " Press any key ", text);
  kit::WaitForAnyKey(&kNotClearedPage);
  kit::PopWindow();
}

// The year's files, copied whole before the clearing; false, after the
// window that says why, when the copy cannot be made.
bool KeepTheYear() {
  store::FlushAccountFiles();
  std::string problem;
  if (store::KeepYear(shell::DataPath, calendar::RecordsYear, KeptYearFolder, problem)) return true;
  KeptYearFolder.clear();
  ShowNotCleared("The year " + std::to_string(calendar::RecordsYear) + " could not be kept:", problem);
  return false;
}

// TEMPFUND.DBF made, and TEMPYEAR.YR beside it; false, after the window
// that says why, with neither left, when one cannot be made.  A failed
// write of TEMPFUND.DBF is thrown to the caller's catch.
bool StartTheNewDataFile(store::DataFileControl& newFile) {
  store::StartNewDataFile(newFile, shell::DataPath);
  if (!store::AccessOK) {
    ShowNotCleared(std::string("The new data file ") + store::kNewDataFileName + " cannot be made:",
                   std::strerror(errno));
    return false;
  }
  if (store::PrepareNewRecordsYear(shell::DataPath, NewRecordsYear())) return true;
  std::string problem = std::strerror(errno);
  store::GiveUpNewDataFile(newFile);
  store::AbandonNewRecordsYear(shell::DataPath);
  ShowNotCleared("The new year's file cannot be written:", problem);
  return false;
}

// After a write, a commit or a rename of the new year's files failed, the
// window that says why.  Before the new data file's rename it is given up,
// the new year's file goes, and the old year's data file stays in use,
// whole (notPlaced says what stands then); after it the new year is in
// use, only the directory's commit unconfirmed, and its year file follows.
void SayTheNewYearNotWritten(store::DataFileControl& newFile, const store::DiskWriteFailure& failure,
                             const std::string& notPlaced) {
  const std::string problem = std::strerror(failure.Errno);
  if (newFile.FileName != store::AccountDataFile.FileName) {
    store::GiveUpNewDataFile(newFile);
    store::AbandonNewRecordsYear(shell::DataPath);
    ShowNotCleared("The new year cannot be written:", problem, notPlaced);
    return;
  }
  const int year = NewRecordsYear();
  store::PutNewRecordsYearInPlace(shell::DataPath);
  calendar::SetRecordsYear(static_cast<uint16_t>(year));
  ShowNotCleared("The disk did not confirm the new year:", problem, "The new year is in use; the old one is kept.");
}

// The new data file put in place (the failure thrown to the caller's
// catch), then the new year's file after it, and the calendar counts the
// new year's Sundays.  False, after the window that says why, when the
// year file cannot be put in place: the new year is in use and the next
// log-on puts it in place.
bool PutTheNewYearInPlace(store::DataFileControl& newFile, bool withFreeList) {
  const int year = NewRecordsYear();
  store::PutNewDataFileInPlace(newFile, shell::DataPath, withFreeList);
  const bool yearInPlace = store::PutNewRecordsYearInPlace(shell::DataPath);
  const std::string problem = std::strerror(errno);
  calendar::SetRecordsYear(static_cast<uint16_t>(year));
  if (!yearInPlace) {
    ShowNotCleared("The new year's file cannot be put in place:", problem,
                   "The new year is in use; the next log-on puts it in place.");
    return false;
  }
  return true;
}

// The old indexes replaced by empty ones under the real names; false when
// they are not.  When the new ones cannot be made (no window) nothing is
// replaced; after a failed write, commit or rename, said on the window,
// the new data file and any index still under its temporary name are
// given up, and each index under its real name (the old one, or an empty
// one renamed over it) is open.
bool PutEmptyIndexesInPlace(store::DataFileControl& empty) {
  if (store::NameIndexOpen) store::CloseIndex(store::NameIndex);
  if (store::NumberIndexOpen) store::CloseIndex(store::NumberIndex);
  try {
    store::DiskWriteFailureCatch catchFailures;
    store::StartIndexRebuild(store::AccountIndex::Name, shell::DataPath);
    store::NameIndexOpen = store::AccessOK;
    store::StartIndexRebuild(store::AccountIndex::Number, shell::DataPath);
    store::NumberIndexOpen = store::AccessOK;
    if (store::NameIndexOpen && store::NumberIndexOpen) {
      store::CompleteIndexRebuilds(shell::DataPath);
      return true;
    }
  } catch (const store::DiskWriteFailure& failure) {
    store::GiveUpIncompleteRebuilds(shell::DataPath, store::NameIndexOpen, store::NumberIndexOpen);
    // An empty index renamed over an old one stands over the old accounts.
    const bool replaced = store::NameIndexOpen || store::NumberIndexOpen;
    if (!store::NameIndexOpen) {
      store::ReopenIndex(store::AccountIndex::Name, shell::DataPath);
      store::NameIndexOpen = store::AccessOK;
    }
    if (!store::NumberIndexOpen) {
      store::ReopenIndex(store::AccountIndex::Number, shell::DataPath);
      store::NumberIndexOpen = store::AccessOK;
    }
    SayTheNewYearNotWritten(empty, failure, replaced ? kRepairMendsTheIndexes : kOldYearInUse);
    return false;
  }
  // Nothing is replaced: the old files stay as they were.
  if (store::NameIndexOpen) store::AbandonIndexRebuild(store::AccountIndex::Name);
  if (store::NumberIndexOpen) store::AbandonIndexRebuild(store::AccountIndex::Number);
  store::NameIndexOpen = store::NumberIndexOpen = false;
  store::OpenAccountFiles(shell::DataPath);
  store::GiveUpNewDataFile(empty);
  store::AbandonNewRecordsYear(shell::DataPath);
  kit::ErrorBeep();
  return false;
}

// The line of its own after "Done.....", within the window up to column
// last: the folder by its full name when that fits, else by its own; it
// stands until a key, so that it can be read and noted.
void ShowWhereKept(int column, int row, int last, uint8_t text) {
  if (KeptYearFolder.empty()) return;
  std::string line = "Year kept in " + shell::DataPath + KeptYearFolder;
  if (static_cast<int>(line.size()) > last - column + 1) line = "Year kept in the folder " + KeptYearFolder;
  kit::WriteText(column, row, line, text);
  kit::WriteCentredBetween(column - 2, last + 1, row + 1, " Press any key ", text);
  kit::WaitForAnyKey(&kWhereKeptPage);
}

bool ConfirmLoss() {
  const shell::ColorSet& c = shell::ColorScheme;
  kit::ErrorBeep();
  shell::PushProgramWindow(26, 7, 54, 12, "* * * W A R N I N G * * *",
                           kit::Blink(kit::Attr(c.HighlightText, c.WindowColor)));
  uint8_t text = shell::WindowTextAttribute();
  kit::WriteCentredBetween(26, 54, 10, "Data is about to be LOST!", text);
  kit::WriteCentredBetween(26, 54, 11, "Continue (Y/N)?", text);
  const bool yes = OnlyYGoesOn(kLossPage);
  kit::PopWindow();
  return yes;
}

}  // namespace

int NewYearMenu() {
  const shell::ColorSet& c = shell::ColorScheme;
  kit::MenuSpec menu;
  menu.Title = "NEW YEAR SETUP MENU";
  menu.Subtitle = "*** CAUTION - back up files first ***";
  menu.Items = {"remove Contributions only", "remove Pledges and Contributions", "remove Everything",
                "remove Nothing - exit to main menu"};
  menu.Left = 20;
  menu.Top = 7;
  menu.Colors = {c.FrameColor, c.WindowColor, c.TextColor, c.HighlightBack, c.HighlightText};
  menu.Highlighted = kRemoveNothing;
  menu.Painting = kit::MenuPainting::Pushed;
  menu.Help = kNewYearMenuKeys;
  int choice = kit::RunMenu(menu);
  if (choice == 0 || choice == kRemoveNothing) return kRemoveNothing;
  return ConfirmLoss() ? choice : kRemoveNothing;
}

void ClearYear(bool withPledges) {
  shell::PushProgramWindow(23, 7, 58, KeptYearFolder.empty() ? 13 : 14, "NEW YEAR SET UP");
  const uint8_t text = shell::WindowTextAttribute();
  kit::WriteText(25, 10, withPledges ? "Removing Pledges & Contributions" : "Removing Contributions Only", text);
  kit::WriteText(25, 11, "Clearing Account", text);
  host::Flush();
  store::DataFileControl cleared;
  std::array<uint8_t, store::kAccountRecordSize> record{};
  int32_t last = 0;
  bool done = false;
  try {
    store::DiskWriteFailureCatch catchFailures;
    if (!StartTheNewDataFile(cleared)) {
      kit::PopWindow();
      return;
    }
    last = store::FileRecordCount(store::AccountDataFile) - 1;
    for (int32_t r = 1; r <= last; ++r) {
      kit::WriteText(42, 11, std::to_string(r), text);
      if (r % kRecordsPerShownCount == 0 || r == last) host::Flush();
      store::CurrentRecordNumber = r;
      store::CopyRecordCleared(cleared, r, withPledges, record);
    }
    // "Done" only once the new year is on the disk.
    done = PutTheNewYearInPlace(cleared, true);
  } catch (const store::DiskWriteFailure& failure) {
    SayTheNewYearNotWritten(cleared, failure, kOldYearInUse);
  }
  if (!done) {
    kit::PopWindow();
    return;
  }
  if (last >= 1) store::CurrentAccount = store::DecodeAccount(record);
  kit::WriteText(25, 12, "Done.....", text);
  host::Flush();
  ShowWhereKept(25, 13, 57, text);
  kit::PopWindow();
}

void CreateEmptyFiles() {
  const bool kept = !KeptYearFolder.empty();
  const int left = kept ? 23 : 28, right = kept ? 58 : 51;
  shell::PushProgramWindow(left, 7, right, kept ? 13 : 12, "NEW YEAR SET UP");
  const uint8_t text = shell::WindowTextAttribute();
  kit::WriteCentredBetween(left, right, 10, "Creating Empty Files", text);
  host::Flush();
  // The new data file first, so that the new year's file may stand beside
  // it, and committed, so that once the empty indexes are in place only
  // its rename is left to fail.
  store::DataFileControl empty;
  bool started = false;
  try {
    store::DiskWriteFailureCatch catchFailures;
    if (StartTheNewDataFile(empty)) {
      store::FlushFile(empty);
      started = true;
    }
  } catch (const store::DiskWriteFailure& failure) {
    SayTheNewYearNotWritten(empty, failure, kOldYearInUse);
  }
  bool done = started && PutEmptyIndexesInPlace(empty);
  if (done) {
    try {
      store::DiskWriteFailureCatch catchFailures;
      done = PutTheNewYearInPlace(empty, false);
    } catch (const store::DiskWriteFailure& failure) {
      // The empty indexes stand in place over the old accounts.
      SayTheNewYearNotWritten(empty, failure, kRepairMendsTheIndexes);
      done = false;
    }
  }
  if (!done) {
    kit::PopWindow();
    return;
  }
  kit::WriteText(left + 2, 11, "Done.....", text);
  host::Flush();
  kit::Delay(1000);
  ShowWhereKept(left + 2, 12, right - 1, text);
  kit::PopWindow();
}

void NewYearSetup() {
  if (!ConfirmTheYearToClear()) return;
  const int choice = NewYearMenu();
  if (choice == kRemoveNothing || !KeepTheYear()) return;
  switch (choice) {
    case kClearGifts: ClearYear(false); break;
    case kClearGiftsAndPledges: ClearYear(true); break;
    case kRemoveEverything: CreateEmptyFiles(); break;
    default: break;
  }
  KeptYearFolder.clear();
  store::FlushAccountFiles();
}

}  // namespace yearend
