// "Repair index files": the window of the index repair, which rebuilds both
// index files from the data file (the file work: index_rebuild.h).
//
// Every text from the opening of the first index on stands at column 25.
// The record number written on row 10 counts every record of the data
// file, free ones included; the numbers never get shorter, so each one
// covers the last.
#include "store/screens/index_repair.h"

#include <array>
#include <cerrno>
#include <string>

#include "host/screen.h"
#include "kit/beeps.h"
#include "kit/key_help.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/config.h"
#include "shell/program_window.h"
#include "store/access_error.h"
#include "store/account_file_names.h"
#include "store/account_files.h"
#include "store/change_mark.h"
#include "store/index_rebuild.h"
#include "store/indexed_files.h"

namespace store {

namespace {

constexpr int kTextColumn = 25;
constexpr int kNumberColumn = 41;
// The terminal is brought up to date with the count this often.
constexpr int32_t kRecordsPerShownCount = 97;

// F1 at the repair's last line, whether it succeeded or not.
constexpr kit::KeyHelp kRepairDoneKeys[] = {{"Any other key", "Back to the main menu"}};
constexpr kit::HelpPage kRepairDonePage = {"Repair Index Files", kRepairDoneKeys};

struct RepairWindow {
  uint8_t Text;
};

RepairWindow PushRepairWindow() {
  shell::PushProgramWindow(23, 5, 58, 13, "REBUILDING INDEX FILES");
  return {shell::WindowTextAttribute()};
}

void Say(const RepairWindow& window, int row, std::string_view text) {
  kit::WriteText(kTextColumn, row, text, window.Text);
  host::Flush();
}

// The system's words for why a new index could not be made, below the
// failure text; a directory in the place of its temporary file is named.
void SayWhy(const RepairWindow& window, int row, int accessStatus, int error, std::string_view newFileName) {
  std::string_view text = ErrorText(accessStatus);
  if (error == EISDIR) Say(window, row, "Reason: a directory " + std::string(newFileName));
  else Say(window, row, text.empty() ? "Error " + std::to_string(accessStatus) : "Reason: " + std::string(text));
}

// Opens one new index; false, after the beep, the failure text and its
// reason, when it cannot be made.
bool StartIndex(const RepairWindow& window, AccountIndex which, bool& openFlag, int row,
                std::string_view opening, std::string_view failure) {
  Say(window, row, opening);
  StartIndexRebuild(which, shell::DataPath);
  const int error = errno;
  openFlag = AccessOK;
  if (openFlag) return true;
  const int status = AccessStatus;
  kit::ErrorBeep();
  Say(window, row + 1, failure);
  SayWhy(window, row + 2, status, error, which == AccountIndex::Name ? kNewNameIndexFileName : kNewNumberIndexFileName);
  return false;
}

bool RebuildBothIndexes(const RepairWindow& window) {
  if (!StartIndex(window, AccountIndex::Name, NameIndexOpen, 8, "Opening TITHORA.NAM.....",
                  "Error: Can't open TITHORA.NAM"))
    return false;
  if (!StartIndex(window, AccountIndex::Number, NumberIndexOpen, 9, "Opening TITHORA.NBR.....",
                  "Can't open TITHORA.NBR")) {
    AbandonIndexRebuild(AccountIndex::Name);
    NameIndexOpen = false;
    return false;
  }
  Say(window, 10, "Fixing Account:");
  std::array<uint8_t, kAccountRecordSize> record{};
  int32_t last = FileRecordCount(AccountDataFile) - 1;
  for (int32_t r = 1; r <= last; ++r) {
    kit::WriteText(kNumberColumn, 10, std::to_string(r), window.Text);
    if (r % kRecordsPerShownCount == 0 || r == last) host::Flush();
    CurrentRecordNumber = r;
    EnterKeysOfRecord(r, record);
  }
  if (last >= 1) CurrentAccount = DecodeAccount(record);
  CompleteIndexRebuilds(shell::DataPath);
  // Both indexes are on the disk and in step with the data file.
  ClearIndexChangeMark();
  Say(window, 11, "Successful completion.....");
  return true;
}

// "TITHORA.NBR not saved: disk full": the file and the failure, in the 33
// places of a line.
std::string NotSavedLine(const DiskWriteFailure& failure) {
  std::string name = failure.FileName.substr(failure.FileName.find_last_of("\\/:") + 1);
  // A new index is named by the file it was to replace.
  if (name == kNewNameIndexFileName) name = kNameIndexFileName;
  if (name == kNewNumberIndexFileName) name = kNumberIndexFileName;
  std::string why = failure.Errno == ENOSPC || failure.Errno == EDQUOT || failure.Errno == EFBIG ? "disk full"
                    : failure.Errno == EIO                                                     ? "disk error"
                                                                   : "error " + std::to_string(failure.ErrorNumber);
  return name + " not saved: " + why;
}

// The old indexes closed and the rebuild, with a failure to write, commit
// or rename said on the window: the new files are given up, and the files
// under the real names stay in use.
bool RebuildOrSayWhyNot(const RepairWindow& window, bool& notSaved) {
  try {
    DiskWriteFailureCatch catchFailures;
    if (NameIndexOpen) CloseIndex(NameIndex);
    NameIndexOpen = false;
    if (NumberIndexOpen) CloseIndex(NumberIndex);
    NumberIndexOpen = false;
    return RebuildBothIndexes(window);
  } catch (const DiskWriteFailure& failure) {
    GiveUpIncompleteRebuilds(shell::DataPath, NameIndexOpen, NumberIndexOpen);
    kit::ErrorBeep();
    Say(window, 11, NotSavedLine(failure));
    notSaved = true;
    return false;
  }
}

// After a rebuild that could not be finished: the indexes that were open
// before, and are not open now, are opened again, whole on the disk since
// they were closed.
void ReopenOldIndexes(bool nameWasOpen, bool numberWasOpen) {
  if (nameWasOpen && !NameIndexOpen) {
    ReopenIndex(AccountIndex::Name, shell::DataPath);
    NameIndexOpen = AccessOK;
  }
  if (numberWasOpen && !NumberIndexOpen) {
    ReopenIndex(AccountIndex::Number, shell::DataPath);
    NumberIndexOpen = AccessOK;
  }
}

}  // namespace

bool RepairIndexes() {
  RepairWindow window = PushRepairWindow();
  const bool nameWasOpen = NameIndexOpen, numberWasOpen = NumberIndexOpen;
  bool notSaved = false;
  const bool rebuilt = RebuildOrSayWhyNot(window, notSaved);
  if (!rebuilt) ReopenOldIndexes(nameWasOpen, numberWasOpen);
  Say(window, 12, notSaved ? "Old files in use. Press any key." : "Press any key.....");
  kit::WaitForAnyKey(&kRepairDonePage);
  kit::PopWindow();
  return rebuilt;
}

}  // namespace store
