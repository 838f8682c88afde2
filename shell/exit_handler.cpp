// The exit handler.
#include "shell/exit_handler.h"

#include "host/exit.h"
#include "host/keys.h"
#include "host/screen.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "shell/core/background.h"
#include "shell/core/end_program.h"
#include "store/account_files.h"

namespace shell {

// Turns an exit code into its message and carries out the closing steps. The files are closed
// before any screen work, so an ending by signal, which returns before the first drawing call,
// still closes them. A code with no text of its own is shown by number: 7 gives " Error Number: 7
// ".
std::string ExitText(int exitCode) {
  switch (exitCode) {
    case host::kExitNormal: return "";
    case host::kExitClockNotSet: return " Error: DOS Clock Not Set ";
    case host::kExitDataFilesMissing: return " Error: Data Files Missing ";
    case host::kExitConfigMissing: return " Error: TITHORA.CFG File Missing ";
    case host::kExitInvalidPassword: return " Error: Invalid Password Entered ";
    default: return " Error Number: " + std::to_string(exitCode) + " ";
  }
}

void ExitHandler(int exitCode) {
  store::CloseAccountFiles();
  DisposeBackgroundScreen();
  if (host::EndedBySignal()) return;
  kit::ClearScreen(host::StartupAttribute());
  std::string text = ExitText(exitCode);
  if (!text.empty()) kit::WriteCentred(12, text, kit::Attr(kit::Yellow, kit::Red));
  // The wait, in milliseconds, keeps the message readable before the terminal goes back.
  if (exitCode != host::kExitNormal) {
    kit::ErrorBeep();
    kit::TimedWait(7000);
  }
  kit::ShowCursor();
}

}  // namespace shell
