// The log-on check of the account files and its three screens.
#include "store/screens/logon_check.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/dos_path.h"
#include "kit/beeps.h"
#include "kit/error_box.h"
#include "kit/key_help.h"
#include "kit/line_input.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/config.h"
#include "shell/data_path.h"
#include "shell/end_program.h"
#include "shell/program_window.h"
#include "shell/session.h"
#include "store/account_files.h"
#include "store/change_mark.h"
#include "store/damage_words.h"
#include "store/data_file.h"
#include "store/data_file_mend.h"
#include "store/index_check.h"
#include "store/index_file.h"
#include "store/index_step_check.h"
#include "store/kept_indexes.h"
#include "store/screens/index_repair.h"

namespace store {

namespace {

// The widest line of a notice.
constexpr int kNoticeWidth = 56;

// F1 on the log-on's questions and notices: what the answer or the key
// leads to there.
constexpr kit::KeyHelp kResetPathKeys[] = {
    {"Y Enter Esc", "Type the path of the data files"},
    {"N", "End the program"},
};
constexpr kit::KeyHelp kGoOnKeys[] = {{"Any other key", "Go on to the menu"}};
constexpr kit::KeyHelp kBackToTitleKeys[] = {{"Any other key", "Back to the title screen"}};
constexpr kit::KeyHelp kToDataPathKeys[] = {{"Any other key", "Go on to the question of the data path"}};
constexpr kit::KeyHelp kIndexWarningKeys[] = {{"Any other key", "Go on to the menu; repair the indexes first"}};
constexpr kit::HelpPage kIndexWarningPage = {"Warning", kIndexWarningKeys};

// Esc, like Enter, takes the answer shown.  The question begins with why
// it is asked: the data files not found, or what is wrong with one that is
// there ("TITHORA.DAT IS A PIPE").
bool AskToResetDataPath(const std::string& problem) {
  char answer = 'Y';
  const std::string prompt = (problem.empty() ? "DATA FILES NOT FOUND" : problem) + " - Reset File Path (Y/N)? ";
  const int column = problem.empty() ? 17 : 40 - static_cast<int>(prompt.size() + 4) / 2;
  kit::ReadYesNo({column, 7, prompt, 1, kit::Frame::Double, kResetPathKeys}, answer);
  return answer == 'Y';
}

// The first of the account files that are not open whose problem can be
// named (account_files.h); empty when they are only not there.
std::string ProblemOfFilesNotOpen() {
  const std::pair<bool, const char*> files[] = {
      {DataFileOpen, kDataFileName}, {NameIndexOpen, kNameIndexFileName}, {NumberIndexOpen, kNumberIndexFileName}};
  for (const auto& [open, name] : files) {
    if (open) continue;
    std::string problem = AccountFileProblem(shell::DataPath, name);
    if (!problem.empty()) return problem;
  }
  return {};
}

// A window of lines under a title, centred, until a key; F1 names what the
// key leads to.
void ShowNotice(std::string_view title, const std::vector<std::string>& lines, std::span<const kit::KeyHelp> keys) {
  const int left = 40 - (kNoticeWidth + 4) / 2, right = left + kNoticeWidth + 3;
  const int bottom = 10 + static_cast<int>(lines.size()) + 1;
  shell::PushProgramWindow(left, 7, right, bottom, title);
  uint8_t text = shell::WindowTextAttribute();
  int row = 10;
  for (const std::string& line : lines) kit::WriteText(left + 2, row++, std::string_view(line).substr(0, kNoticeWidth), text);
  kit::WriteCentredBetween(left, right, bottom, " Press any key ", text);
  const size_t first = title.find_first_not_of(' '), last = title.find_last_not_of(' ');
  const kit::HelpPage page = {title.substr(first, last - first + 1), keys};
  kit::WaitForAnyKey(&page);
  kit::PopWindow();
}

void ShowIndexWarning() {
  shell::PushProgramWindow(22, 7, 58, 15, " WARNING ");
  uint8_t text = shell::WindowTextAttribute();
  kit::WriteText(24, 10, "Index files missing or corrupted.", text);
  kit::WriteText(24, 11, "Select \"Repair index files\" from", text);
  kit::WriteText(24, 12, "Maintenance Menu prior to running", text);
  kit::WriteText(24, 13, "any other functions.", text);
  kit::WriteCentredBetween(22, 58, 15, " Press any key ", text);
  kit::WaitForAnyKey(&kIndexWarningPage);
  kit::PopWindow();
}

// The index file is there, but its header does not fit: the open left it
// closed.
bool HeaderDamaged(const char* baseName, int keyLength) {
  return IndexHeaderDamaged(AccountFileName(shell::DataPath, baseName), keyLength);
}

// The rebuild at log-on; indexes it cannot make count as missing from
// here on, so that a user is asked for the data path instead of going on
// with indexes out of step.
void RebuildIndexes() {
  if (!RepairIndexes()) CloseAccountIndexes();
}

std::string HostDataDirectory() {
  std::string directory = host::HostPath(AccountFileName(shell::DataPath, kDataFileName));
  return directory.substr(0, directory.rfind('/') + 1);
}

void SayReadOnly() {
  kit::ErrorBeep();
  ShowNotice(" DATA DIRECTORY READ-ONLY ", {"The data directory cannot be written:", HostDataDirectory(),
                                           "the accounts may be looked at, but nothing can be",
                                           "added or changed until it can be written again."},
             kGoOnKeys);
}

// The account files can be read but not opened for writing (read-only
// files, a read-only mount).
void SayFilesReadOnly() {
  kit::ErrorBeep();
  ShowNotice(" DATA DIRECTORY READ-ONLY ", {"TITHORA.DAT IS READ-ONLY: the account files of",
                                           HostDataDirectory(),
                                           "cannot be written.  The accounts may be looked at,",
                                           "but nothing can be added or changed until they",
                                           "can be written again."},
             kGoOnKeys);
}

// The part of the check that reads only, for account files that cannot be
// written (a kept year, write-protected files): damage is named, nothing
// is mended.  Data gone is said with the words of tithora-export, and
// nothing is to be read from the files then: the result is false, with
// the question's reason in problem.  Indexes out of step count as missing.
bool LookOnlyCheck(std::string& problem) {
  const StepFindings findings = CheckAccountFilesStep(AccountDataFile.Fd, NameIndexOpen ? NameIndex.File.Fd : -1,
                                                      NumberIndexOpen ? NumberIndex.File.Fd : -1);
  if (findings.DataGone()) {
    std::vector<std::string> lines = DataGoneLines(findings);
    lines.push_back("");
    lines.push_back("These files cannot be written: nothing is mended,");
    lines.push_back("and nothing is read or printed from them.");
    kit::ErrorBeep();
    ShowNotice(" DATA FILE DAMAGED ", lines, kToDataPathKeys);
    problem = "DATA FILE DAMAGED";
    return false;
  }
  if (NameIndexOpen && NumberIndexOpen && !findings.IndexesInStep()) {
    kit::ErrorBeep();
    ShowNotice(" INDEX FILES OUT OF STEP ", {"The index files do not match TITHORA.DAT, and these",
                                            "files cannot be written: the indexes are not used."},
               kGoOnKeys);
    CloseAccountIndexes();
    problem = "INDEX FILES OUT OF STEP";
  }
  return true;
}

// Data gone from the data file.  A supervisor is told what is gone; the
// old indexes are kept aside, then the data file is mended and the
// indexes rebuilt from what is left (nothing is changed when the indexes
// cannot be kept).  A user is told to call the supervisor and nothing is
// changed.  False when the
// log-on goes back to the title screen.
bool NameDataGone(const StepFindings& findings) {
  std::vector<std::string> lines = DataGoneLines(findings);
  kit::ErrorBeep();
  if (!shell::IsSupervisor) {
    lines.push_back("");
    lines.push_back("Call the supervisor: nothing has been changed.");
    ShowNotice(" DATA FILE DAMAGED ", lines, kBackToTitleKeys);
    return false;
  }
  std::vector<std::string> kept;
  lines.push_back("");
  if (KeepIndexesAside(shell::DataPath, kept)) {
    // Damaged records become free records, so that every record is an
    // account or on the free list.
    if (!findings.FreeListSound || findings.RecordsOffList > 0 || findings.DamagedRecords > 0)
      RebuildFreeList(AccountDataFile);
    if (findings.DataCutShort) DropPartialRecord(AccountDataFile);
    std::string names;
    for (const std::string& name : kept) names += (names.empty() ? "" : " and ") + name;
    if (!kept.empty()) {
      lines.push_back("The old index files are kept aside as");
      lines.push_back(names + ";");
    }
    if (findings.DamagedRecords > 0) lines.push_back("The damaged records are made free records, and");
    lines.push_back("the index files are rebuilt from the accounts left.");
    ShowNotice(" DATA FILE DAMAGED ", lines, kGoOnKeys);
    RebuildIndexes();
  } else {
    lines.push_back("The old index files could not be kept aside, so");
    lines.push_back("they are not rebuilt and count as missing.");
    ShowNotice(" DATA FILE DAMAGED ", lines, kGoOnKeys);
    CloseAccountIndexes();
  }
  return true;
}

// What the data file and the indexes show, named or mended.  False when
// the log-on goes back to the title screen.
bool MendOrNameDamage() {
  DataDirectoryReadOnly = !host::DosDirectoryOfWritable(AccountFileName(shell::DataPath, kDataFileName));
  if (DataDirectoryReadOnly) SayReadOnly();
  // An index whose header is damaged is rebuilt like one out of step; one
  // that is not there is left to the index warning or the question.
  const bool namesThere = NameIndexOpen || HeaderDamaged(kNameIndexFileName, kNameKeyLength);
  const bool numbersThere = NumberIndexOpen || HeaderDamaged(kNumberIndexFileName, kNumberKeyLength);
  const StepFindings findings = CheckAccountFilesStep(AccountDataFile.Fd, NameIndexOpen ? NameIndex.File.Fd : -1,
                                                      NumberIndexOpen ? NumberIndex.File.Fd : -1);
  if (findings.DataGone()) return NameDataGone(findings);
  bool rebuild = IndexChangeMarkSet() || !findings.IndexesInStep();
  if (!findings.FreeListSound) {
    RebuildFreeList(AccountDataFile);
    rebuild = true;
    kit::ErrorBeep();
    ShowNotice(" DATA FILE MENDED ", {kFreeListRebuiltLine1, kFreeListRebuiltLine2, kFreeListRebuiltLine3}, kGoOnKeys);
  } else if (findings.RecordsOffList > 0) {
    RebuildFreeList(AccountDataFile);
    kit::ErrorBeep();
    ShowNotice(" DATA FILE MENDED ", RecordsOffListLines(findings.RecordsOffList), kGoOnKeys);
  }
  if (rebuild && namesThere && numbersThere) RebuildIndexes();
  return true;
}

}  // namespace

bool CheckAccountFiles() {
  for (;;) {
    if (!OpenLockedDataFile(shell::DataPath)) {
      CloseAccountFiles();
      kit::ErrorBeep();
      kit::ErrorBox("DATA FILES IN USE");
      return false;
    }
    OpenAccountFiles(shell::DataPath);
    // Indexes that a program killed in a task, or damage, may have put out
    // of step with the data file are rebuilt, whatever the level; damage
    // is named or mended.  Files that cannot be written (a kept year, or
    // write-protected files) are checked, never mended.
    DataDirectoryReadOnly = false;
    std::string problem;
    bool usable = true;
    if (DataFileOpen && (AccountFilesReadOnly || AccountFilesWriteProtected)) {
      if (AccountFilesWriteProtected) {
        DataDirectoryReadOnly = true;
        SayFilesReadOnly();
      }
      usable = LookOnlyCheck(problem);
    } else if (DataFileOpen && !MendOrNameDamage()) {
      CloseAccountFiles();
      return false;
    }
    if (usable && DataFileOpen && (shell::IsSupervisor || (NameIndexOpen && NumberIndexOpen))) break;
    if (problem.empty()) problem = ProblemOfFilesNotOpen();
    CloseAccountFiles();
    kit::ErrorBeep();
    if (!AskToResetDataPath(problem)) shell::EndProgram(host::kExitDataFilesMissing);
    shell::SetDataPath();
  }
  if (!shell::IsSupervisor || (NameIndexOpen && NumberIndexOpen)) return true;
  // An index file that is there but cannot be used is named first.
  if (const std::string problem = ProblemOfFilesNotOpen(); !problem.empty()) {
    kit::ErrorBeep();
    kit::ErrorBox(problem);
  }
  kit::ErrorBeep();
  ShowIndexWarning();
  return true;
}

}  // namespace store
