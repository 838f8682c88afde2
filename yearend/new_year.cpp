// "begin a new Year": the menu of the three degrees of clearing, the
// warning, and the progress windows of clearing the year and of making
// empty files (the file work: store/new_year_files.h, store/index_rebuild.h).
//
// Every step that rewrites a file writes it whole under a temporary name
// and renames it over the real one, so a kill at any moment leaves the old
// year's files or the new ones.  "remove Everything" replaces the two
// indexes before the data file, so that the data file is never empty
// while the old indexes still point into it.
#include "yearend/new_year.h"

#include <array>
#include <string>

#include "host/keys.h"
#include "host/screen.h"
#include "kit/menu.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/core/color_scheme.h"
#include "shell/core/config.h"
#include "shell/core/program_window.h"
#include "store/account_files.h"
#include "store/index_rebuild.h"
#include "store/indexed_files.h"
#include "store/new_year_files.h"

namespace yearend {

namespace {

constexpr int kClearGifts = 1;
constexpr int kClearGiftsAndPledges = 2;
constexpr int kRemoveEverything = 3;
constexpr int kRemoveNothing = 4;
// The terminal is brought up to date with the count this often.
constexpr int32_t kRecordsPerShownCount = 97;

// Only Y or y goes on.
bool ConfirmLoss() {
  const shell::ColorSet& c = shell::ColorScheme;
  kit::ErrorBeep();
  shell::PushProgramWindow(26, 7, 54, 12, "* * * W A R N I N G * * *",
                           kit::Blink(kit::Attr(c.HighlightText, c.WindowColor)));
  uint8_t text = shell::WindowTextAttribute();
  kit::WriteCentredBetween(26, 54, 10, "Data is about to be LOST!", text);
  kit::WriteCentredBetween(26, 54, 11, "Continue (Y/N)?", text);
  int key = host::ReadKey();
  kit::PopWindow();
  return key == 'Y' || key == 'y';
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
  int choice = kit::RunMenu(menu);
  if (choice == 0 || choice == kRemoveNothing) return kRemoveNothing;
  return ConfirmLoss() ? choice : kRemoveNothing;
}

void ClearYear(bool withPledges) {
  shell::PushProgramWindow(23, 7, 58, 13, "NEW YEAR SET UP");
  const uint8_t text = shell::WindowTextAttribute();
  kit::WriteText(25, 10, withPledges ? "Removing Pledges & Contributions" : "Removing Contributions Only", text);
  kit::WriteText(25, 11, "Clearing Account", text);
  host::Flush();
  store::DataFileControl cleared;
  store::StartNewDataFile(cleared, shell::DataPath);
  std::array<uint8_t, store::kAccountRecordSize> record{};
  int32_t last = store::FileRecordCount(store::AccountDataFile) - 1;
  for (int32_t r = 1; r <= last; ++r) {
    kit::WriteText(42, 11, std::to_string(r), text);
    if (r % kRecordsPerShownCount == 0 || r == last) host::Flush();
    store::CurrentRecordNumber = r;
    store::CopyRecordCleared(cleared, r, withPledges, record);
  }
  if (last >= 1) store::CurrentAccount = store::DecodeAccount(record);
  kit::WriteText(25, 12, "Done.....", text);
  host::Flush();
  store::PutNewDataFileInPlace(cleared, shell::DataPath, true);
  kit::PopWindow();
}

void CreateEmptyFiles() {
  shell::PushProgramWindow(28, 7, 51, 12, "NEW YEAR SET UP");
  const uint8_t text = shell::WindowTextAttribute();
  kit::WriteCentredBetween(28, 51, 10, "Creating Empty Files", text);
  host::Flush();
  if (store::NameIndexOpen) store::CloseIndex(store::NameIndex);
  if (store::NumberIndexOpen) store::CloseIndex(store::NumberIndex);
  store::StartIndexRebuild(store::AccountIndex::Name, shell::DataPath);
  store::NameIndexOpen = store::AccessOK;
  store::StartIndexRebuild(store::AccountIndex::Number, shell::DataPath);
  store::NumberIndexOpen = store::AccessOK;
  if (!store::NameIndexOpen || !store::NumberIndexOpen) {
    // Nothing is replaced: the old files stay as they were.
    if (store::NameIndexOpen) store::AbandonIndexRebuild(store::AccountIndex::Name);
    if (store::NumberIndexOpen) store::AbandonIndexRebuild(store::AccountIndex::Number);
    store::NameIndexOpen = store::NumberIndexOpen = false;
    store::OpenAccountFiles(shell::DataPath);
    kit::ErrorBeep();
    kit::PopWindow();
    return;
  }
  store::CompleteIndexRebuilds(shell::DataPath);
  store::DataFileControl empty;
  store::StartNewDataFile(empty, shell::DataPath);
  // The old data file stays, open, when no new one can be made.
  if (store::AccessOK) store::PutNewDataFileInPlace(empty, shell::DataPath, false);
  kit::WriteText(30, 11, "Done.....", text);
  host::Flush();
  kit::Delay(1000);
  kit::PopWindow();
}

void NewYearSetup() {
  switch (NewYearMenu()) {
    case kClearGifts: ClearYear(false); break;
    case kClearGiftsAndPledges: ClearYear(true); break;
    case kRemoveEverything: CreateEmptyFiles(); break;
    default: return;
  }
  store::FlushAccountFiles();
}

}  // namespace yearend
