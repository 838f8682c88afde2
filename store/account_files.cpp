#include "store/account_files.h"

#include <sys/file.h>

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
#include "shell/session.h"
#include "store/indexed_files.h"

namespace store {

bool DataFileOpen = false;
bool NameIndexOpen = false;
bool NumberIndexOpen = false;

namespace {

void OpenDataFile() {
  OpenFile(AccountDataFile, AccountFileName(kDataFileName), kAccountRecordLength);
  DataFileOpen = AccessOK;
}

// Opens the data file when it is not open and takes its lock before
// anything can be written; false when another program holds the lock: the
// file is then closed again without a byte written, for closing it the
// usual way would write its header over the other program's.
bool OpenLockedDataFile() {
  if (!DataFileOpen) OpenDataFile();
  if (!DataFileOpen || ::flock(AccountDataFile.Fd, LOCK_EX | LOCK_NB) == 0) return true;
  CloseFileWithoutWriting(AccountDataFile);
  DataFileOpen = false;
  return false;
}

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

std::string AccountFileName(const char* baseName) { return shell::DataPath + baseName; }

void OpenAccountFiles() {
  if (!DataFileOpen) OpenDataFile();
  if (!NameIndexOpen) {
    OpenIndex(NameIndex, AccountFileName(kNameIndexFileName), kNameKeyLength, true);
    NameIndexOpen = AccessOK;
  }
  if (!NumberIndexOpen) {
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
}

bool CheckAccountFiles() {
  for (;;) {
    if (!OpenLockedDataFile()) {
      CloseAccountFiles();
      kit::ErrorBeep();
      kit::ErrorBox("DATA FILES IN USE");
      return false;
    }
    OpenAccountFiles();
    if (DataFileOpen && (shell::IsSupervisor || (NameIndexOpen && NumberIndexOpen))) break;
    CloseAccountFiles();
    kit::ErrorBeep();
    if (!AskToResetDataPath()) shell::EndProgram(shell::kExitDataFilesMissing);
    shell::SetDataPath();
  }
  if (!shell::IsSupervisor || (NameIndexOpen && NumberIndexOpen)) return true;
  kit::ErrorBeep();
  ShowIndexWarning();
  return true;
}

}  // namespace store
