#include "store/account_files.h"

#include <sys/file.h>

#include "host/keys.h"
#include "kit/error_box.h"
#include "kit/line_input.h"
#include "kit/sound.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "shell/data_path.h"
#include "shell/end_program.h"
#include "shell/program_window.h"
#include "shell/session.h"
#include "store/change_mark.h"
#include "store/index_check.h"
#include "store/index_repair.h"
#include "store/index_step_check.h"
#include "store/indexed_files.h"

namespace store {

bool DataFileOpen = false;
bool NameIndexOpen = false;
bool NumberIndexOpen = false;

namespace {

// Takes the lock of the data file just opened; false when another program
// holds it.
bool LockDataFile() {
  return ::flock(AccountDataFile.Fd, LOCK_EX | LOCK_NB) == 0;
}

// Esc counts as N.
bool AskToResetDataPath() {
  char answer = 'Y';
  int key = kit::ReadYesNo({17, 7, "DATA FILES NOT FOUND - Reset File Path (Y/N)? ", 1, kit::Frame::Double}, answer);
  return key != host::KeyEsc && answer == 'Y';
}

void ShowIndexWarning() {
  shell::PushProgramWindow(22, 7, 58, 15, " WARNING ");
  uint8_t text = shell::WindowTextAttribute();
  kit::WriteText(24, 10, "Index files missing or corrupted.", text);
  kit::WriteText(24, 11, "Select \"Repair index files\" from", text);
  kit::WriteText(24, 12, "Maintenance Menu prior to running", text);
  kit::WriteText(24, 13, "any other functions.", text);
  kit::WriteCentredBetween(22, 58, 15, " Press any key ", text);
  kit::WaitForAnyKey();
  kit::PopWindow();
}

}  // namespace

std::string AccountFileName(const char* baseName) { return shell::DataPath + baseName; }

void OpenAccountFiles() {
  ArmIndexChangeMark(AccountFileName(kIndexChangeMarkFileName));
  if (!DataFileOpen) {
    OpenFile(AccountDataFile, AccountFileName(kDataFileName), kAccountRecordLength);
    DataFileOpen = AccessOK;
  }
  // An index whose header is damaged counts as missing, so that it can be
  // repaired.
  if (!NameIndexOpen && IndexHeaderFits(AccountFileName(kNameIndexFileName), kNameKeyLength)) {
    OpenIndex(NameIndex, AccountFileName(kNameIndexFileName), kNameKeyLength, true);
    NameIndexOpen = AccessOK;
  }
  if (!NumberIndexOpen && IndexHeaderFits(AccountFileName(kNumberIndexFileName), kNumberKeyLength)) {
    OpenIndex(NumberIndex, AccountFileName(kNumberIndexFileName), kNumberKeyLength, false);
    NumberIndexOpen = AccessOK;
  }
}

void CloseAccountFiles() {
  if (DataFileOpen) {
    CloseFile(AccountDataFile);
    DataFileOpen = false;
  }
  if (NameIndexOpen) {
    CloseIndex(NameIndex);
    NameIndexOpen = false;
  }
  if (NumberIndexOpen) {
    CloseIndex(NumberIndex);
    NumberIndexOpen = false;
  }
}

void FlushAccountFiles() {
  FlushFile(AccountDataFile);
  FlushIndex(NameIndex);
  FlushIndex(NumberIndex);
  ClearIndexChangeMark();
}

bool CheckAccountFiles() {
  OpenAccountFiles();
  for (;;) {
    if (DataFileOpen && !LockDataFile()) {
      CloseAccountFiles();
      kit::ErrorBeep();
      kit::ErrorBox("DATA FILES IN USE");
      return false;
    }
    if (DataFileOpen && (shell::IsSupervisor || (NameIndexOpen && NumberIndexOpen))) break;
    CloseAccountFiles();
    kit::ErrorBeep();
    if (!AskToResetDataPath()) shell::EndProgram(shell::kExitDataFilesMissing);
    shell::SetDataPath();
    OpenAccountFiles();
  }
  // Indexes that a program killed in a task or damage may have put out of
  // step with the data file are rebuilt, whatever the level.
  if (NameIndexOpen && NumberIndexOpen && (IndexChangeMarkSet() || !IndexesInStep())) RepairIndexes();
  if (!shell::IsSupervisor || (NameIndexOpen && NumberIndexOpen)) return true;
  kit::ErrorBeep();
  ShowIndexWarning();
  return true;
}

}  // namespace store
