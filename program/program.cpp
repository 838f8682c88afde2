// TITHORA.EXE from start to end.
#include "program/program.h"

#include "calendar/calendar.h"
#include "host/exit.h"
#include "host/platform.h"
#include "kit/line_input.h"
#include "kit/text.h"
#include "kit/window.h"
#include "program/dispatch.h"
#include "program/exit_handler.h"
#include "program/logon.h"
#include "program/menus.h"
#include "program/privacy_notice.h"
#include "reports/printer.h"
#include "shell/background.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "shell/end_program.h"
#include "shell/leftover_files.h"
#include "shell/session.h"
#include "store/account_files.h"
#include "store/indexed_files.h"
#include "store/screens/access_error_window.h"
#include "store/screens/logon_check.h"
#include "yearend/year_at_logon.h"

namespace program {

// Brings the program up once and then keeps it going round log-on, data check and tasks. StartUp
// sets the display for fatal errors before it starts the access layer that may need it. MainLoop
// shows the title screen, has TakeUpDataDirectory open and check the account files for the level
// just logged on, and passes the tasks chosen in the menus to the dispatcher until LogOffRequested
// is set.
void StartUp() {
  reports::OpenPrinter();
  host::StartPlatform();
  kit::StartKit();
  store::SetFatalErrorDisplay(ShowFatalError);
  store::StartAccessLayer();
  host::SetExitProcedure(ExitHandler);
  shell::ChooseColorScheme();
  kit::HideCursor();
  kit::ClearScreen(host::StartupAttribute());
  calendar::ComputeCalendar();
  if (calendar::TodayYear == 1980 && calendar::TodayMonth == 1 && calendar::TodayDay == 1)
    shell::EndProgram(host::kExitClockNotSet);
  shell::LoadConfig();
  shell::BuildBackgroundScreen();
  shell::SlideInBackgroundScreen();
  const uint8_t blackOnCyan = kit::Attr(kit::Black, kit::Cyan);
  kit::SetPromptColors(blackOnCyan, blackOnCyan, blackOnCyan);
  reports::SetKeyHook(reports::CancelPrintingHook);
  reports::SetPrintLayout("", 0, 80);
  store::DataFileOpen = false;
  store::NameIndexOpen = false;
  store::NumberIndexOpen = false;
}

void FlushAndCloseAccountFiles() {
  if (store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen) store::FlushAccountFiles();
  store::CloseAccountFiles();
}

bool TakeUpDataDirectory() {
  if (!store::CheckAccountFiles()) return false;
  // The data directory is this program's now: what a killed one left
  // goes, a new year's file among them, before the records' year is read.
  shell::RemoveLeftoverFiles(shell::DataPath);
  // Asked after the leftovers are removed, so that a file about to go does not set off the notice.
  if (shell::IsSupervisor) NoticeDataOpenToOthers();
  yearend::TakeUpRecordsYear();
  return true;
}

void MainLoop() {
  for (;;) {
    store::CloseAccountFiles();
    // Worked out again for each log-on, so a program left running past midnight shows the new
    // date.
    calendar::ComputeCalendar();
    TitleScreen();
    if (!TakeUpDataDirectory()) continue;
    // Still set from the last log-off; without this the next session would end after its first
    // task.
    LogOffRequested = false;
    do {
      DispatchTask(ChooseTask());
    } while (!LogOffRequested);
  }
}

}  // namespace program
