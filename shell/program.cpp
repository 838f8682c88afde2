// TITHORA.EXE from start to end.
#include "shell/program.h"

#include "calendar/calendar.h"
#include "host/exit.h"
#include "host/platform.h"
#include "kit/line_input.h"
#include "kit/text.h"
#include "kit/window.h"
#include "reports/printer.h"
#include "shell/core/background.h"
#include "shell/core/color_scheme.h"
#include "shell/core/config.h"
#include "shell/core/end_program.h"
#include "shell/core/leftover_files.h"
#include "shell/core/session.h"
#include "shell/dispatch.h"
#include "shell/exit_handler.h"
#include "shell/logon.h"
#include "shell/menus.h"
#include "shell/privacy_notice.h"
#include "store/account_files.h"
#include "store/indexed_files.h"
#include "store/screens/access_error_window.h"
#include "store/screens/logon_check.h"
#include "yearend/year_at_logon.h"

namespace shell {

void StartUp() {
  reports::OpenPrinter();
  host::StartPlatform();
  kit::StartKit();
  // Set before the access layer starts, so the display for fatal errors is already in place for
  // whatever that layer meets.
  store::SetFatalErrorDisplay(ShowFatalError);
  store::StartAccessLayer();
  // Must come before the clock check below, whose EndProgram relies on ExitHandler to show the
  // reason.
  host::SetExitProcedure(ExitHandler);
  ChooseColorScheme();
  kit::HideCursor();
  kit::ClearScreen(host::StartupAttribute());
  calendar::ComputeCalendar();
  // 1 January 1980 is the date at which a DOS clock begins when nobody has set it.
  if (calendar::TodayYear == 1980 && calendar::TodayMonth == 1 && calendar::TodayDay == 1)
    EndProgram(host::kExitClockNotSet);
  LoadConfig();
  BuildBackgroundScreen();
  SlideInBackgroundScreen();
  const uint8_t blackOnCyan = kit::Attr(kit::Black, kit::Cyan);
  kit::SetPromptColors(blackOnCyan, blackOnCyan, blackOnCyan);
  reports::SetKeyHook(reports::CancelPrintingHook);
  reports::SetPrintLayout("", 0, 80);
  store::DataFileOpen = false;
  store::NameIndexOpen = false;
  store::NumberIndexOpen = false;
}

void MainLoop() {
  for (;;) {
    // Each round begins with the files closed, whether a log-off or a failed check led here; in
    // the first round nothing has been opened yet.
    store::CloseAccountFiles();
    // The title screen may have stood past midnight, so the date is worked out anew for each
    // log-on.
    calendar::ComputeCalendar();
    TitleScreen();
    // A failed check returns to the title screen for a new log-on, before anything below has
    // touched the data directory.
    if (!store::CheckAccountFiles()) continue;
    // The data directory is this program's now: what a killed one left
    // goes, a new year's file among them, before the records' year is read.
    RemoveLeftoverFiles(DataPath);
    if (IsSupervisor) NoticeDataOpenToOthers();
    yearend::TakeUpRecordsYear();
    // Must be cleared before the loop: the request that ended the last session would otherwise end
    // this one after its first task.
    LogOffRequested = false;
    do {
      DispatchTask(ChooseTask());
    } while (!LogOffRequested);
  }
}

}  // namespace shell
