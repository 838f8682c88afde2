// The exit handler.
#include "program/exit_handler.h"

#include "host/dos_path.h"
#include "host/exit.h"
#include "host/exit_codes.h"
#include "host/keys.h"
#include "host/screen.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "program/program.h"
#include "reports/queue_job.h"
#include "shell/background.h"
#include "shell/config.h"
#include "shell/end_program.h"
#include "store/access_error.h"
#include "store/account_files.h"
#include "store/screens/access_error_window.h"

namespace program {

// Ends the program in order: ExitHandler settles the one-line end message, drops the queue job,
// puts the account files away and, unless a signal ended the program, leaves a cleared screen with
// a short notice. ExitText words that notice and EndLine the longer message. ShowFatalError sets
// its own message earlier, and ExitHandler keeps any message already there.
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

std::string EndLine(int exitCode) {
  const std::string program = "TITHORA.EXE: ";
  switch (exitCode) {
    case host::kExitNormal: return "";
    case host::kExitClockNotSet: return program + "the clock of this machine is not set (it reads 1 January 1980)";
    case host::kExitDataFilesMissing:
      // An empty data path means the current directory, so it is shown as ".".
      return program + "the account files of the data path " +
             host::DosNameWithHostPath(shell::DataPath.empty() ? "." : shell::DataPath) + " are missing or cannot be opened";
    case host::kExitConfigMissing:
      return program + "cannot open " + host::DosNameWithHostPath(shell::kConfigFileName) +
             "; start TITHORA.EXE in the directory of its installation";
    case host::kExitInvalidPassword: return program + "three wrong passwords were entered";
    default: {
      // A code without a known text gives the number alone, with no colon after it.
      std::string_view text = store::ErrorText(exitCode);
      return program + "ended by run-time error " + std::to_string(exitCode) +
             (text.empty() ? std::string() : ": " + std::string(text));
    }
  }
}

void ShowFatalError(int errorNumber, std::string_view fileName, int32_t record, bool reportWritten) {
  std::string line = "TITHORA.EXE: the account files' fatal error " + store::ErrorLine(errorNumber);
  // The record number only means something together with a file, so both are left out when no file
  // is named.
  if (!fileName.empty()) line += " in " + host::DosNameWithHostPath(fileName) + ", record " + std::to_string(record);
  line += reportWritten ? "; the report is in " + host::DosNameWithHostPath("TACCESS.ERR")
                        : "; the report TACCESS.ERR could not be written";
  // Set before the window appears, so the message already stands if the program ends while the
  // window is up.
  host::SetEndMessage(line);
  store::ShowAccessErrorWindow(errorNumber, fileName, record, reportWritten);
}

// An end that is no failure of the files: a normal one, a signal, a lost
// or too small terminal.  The account files are flushed then, and the mark
// of index changes goes with the flush, so the next log-on rebuilds
// nothing; after a fatal error of the files they are only closed, and the
// mark stays for the next log-on.
bool EndsWithTheFilesWhole(int exitCode) {
  // Comes first because a fatal error of the files outweighs the exit code: even a normal code
  // must not lead to a flush then.
  if (store::FatalErrorUnderWay()) return false;
  return exitCode == host::kExitNormal || exitCode == host::kExitTerminalTooSmall || host::EndedBySignal();
}

void ExitHandler(int exitCode) {
  // A normal end and an end by signal get no message from here.
  if (exitCode != host::kExitNormal && !host::EndedBySignal() && host::EndMessage().empty())
    host::SetEndMessage(EndLine(exitCode));
  reports::AbandonQueueJob();
  if (EndsWithTheFilesWhole(exitCode))
    FlushAndCloseAccountFiles();
  else
    store::CloseAccountFiles();
  shell::DisposeBackgroundScreen();
  // After a signal nothing is drawn and nothing waited for; the files have been dealt with above,
  // so this return must stay below them.
  if (host::EndedBySignal()) return;
  kit::ClearScreen(host::StartupAttribute());
  std::string text = ExitText(exitCode);
  if (!text.empty()) kit::WriteCentred(12, text, kit::Attr(kit::Yellow, kit::Red));
  // The beep and the wait give time to read the notice. A normal end has no text and goes straight
  // to the cursor.
  if (exitCode != host::kExitNormal) {
    kit::ErrorBeep();
    kit::TimedWait(7000);
  }
  kit::ShowCursor();
}

}  // namespace program
