// The log-on check of the account files and its three screens.
#include "store/screens/logon_check.h"

#include "kit/beeps.h"
#include "kit/error_box.h"
#include "kit/line_input.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/core/color_scheme.h"
#include "shell/core/config.h"
#include "shell/core/data_path.h"
#include "shell/core/end_program.h"
#include "shell/core/session.h"
#include "store/account_files.h"

namespace store {

namespace {

// Esc, like Enter, takes the answer shown.
bool AskToResetDataPath() {
  char answer = 'Y';
  kit::ReadYesNo({17, 7, "DATA FILES NOT FOUND - Reset File Path (Y/N)? ", 1, kit::Frame::Double}, answer);
  return answer == 'Y';
}

void ShowIndexWarning() {
  const shell::ColorSet& c = shell::ColorScheme;
  uint8_t frame = kit::Attr(c.FrameColor, c.WindowColor);
  uint8_t text = kit::Attr(c.TextColor, c.WindowColor);
  kit::PushWindow({22, 7, 58, 15, kit::Frame::Blank, frame, text, true});
  kit::HorizontalLine(7, 22, 58, frame, kit::kUpperHalfBlockChar);
  kit::WriteCentredBetween(22, 58, 8, " WARNING ", text);
  kit::HorizontalLine(9, 22, 58, text);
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
