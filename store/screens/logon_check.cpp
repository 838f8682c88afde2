// The log-on check of the account files and its three screens.
#include "store/screens/logon_check.h"

#include "kit/beeps.h"
#include "kit/error_box.h"
#include "kit/line_input.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/core/config.h"
#include "shell/core/data_path.h"
#include "shell/core/end_program.h"
#include "shell/core/program_window.h"
#include "shell/core/session.h"
#include "store/account_files.h"
#include "store/change_mark.h"
#include "store/index_step_check.h"
#include "store/screens/index_repair.h"

namespace store {

namespace {

// Esc, like Enter, takes the answer shown.
bool AskToResetDataPath() {
  char answer = 'Y';
  kit::ReadYesNo({17, 7, "DATA FILES NOT FOUND - Reset File Path (Y/N)? ", 1, kit::Frame::Double}, answer);
  return answer == 'Y';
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
    // of step with the data file are rebuilt, whatever the level.  Indexes
    // that cannot be rebuilt are missing ones from here on.
    // A kept year is never written: it was whole and in step when kept.
    if (DataFileOpen && NameIndexOpen && NumberIndexOpen && !AccountFilesReadOnly &&
        (IndexChangeMarkSet() || !IndexesInStep()))
      RepairIndexes();
    if (DataFileOpen && (shell::IsSupervisor || (NameIndexOpen && NumberIndexOpen))) break;
    CloseAccountFiles();
    kit::ErrorBeep();
    if (!AskToResetDataPath()) shell::EndProgram(host::kExitDataFilesMissing);
    shell::SetDataPath();
  }
  if (!shell::IsSupervisor || (NameIndexOpen && NumberIndexOpen)) return true;
  kit::ErrorBeep();
  ShowIndexWarning();
  return true;
}

}  // namespace store
