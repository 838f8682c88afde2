// The dispatch table.
#include "program/dispatch.h"

#include "accounts/accounts.h"
#include "contributions/contributions.h"
#include "program/program.h"
#include "program/settings.h"
#include "reports/reports.h"
#include "shell/change_refusal.h"
#include "shell/data_path.h"
#include "shell/end_program.h"
#include "store/screens/index_repair.h"
#include "yearend/new_year.h"

namespace program {

// Runs the task behind a menu choice and returns to the caller when it is done. Tasks that change
// data first ask a refusal check and are skipped when it refuses. LogOffRequested is how a task
// asks the main loop to log off.
bool LogOffRequested = false;

void DispatchTask(TaskNumber taskNumber) {
  switch (taskNumber) {
    case kLogOff: LogOffRequested = true; break;
    case kAddContributions:
      if (!shell::EntryRefusedForTheYear()) contributions::EnterContributions();
      break;
    case kShowAnalysis: reports::ShowAnalysis(); break;
    case kPrintAnalysis: reports::PrintAnalysis(); break;
    case kPrintLabels: reports::PrintLabels(); break;
    // No break follows: this call must not return, or control would run on into kAddAccounts.
    case kExitToDos: shell::EndProgram(host::kExitNormal);
    case kAddAccounts:
      if (!shell::ChangeRefused()) accounts::AddAccounts();
      break;
    case kBrowseAccounts: accounts::BrowseAccounts(); break;
    case kPrintStatements: reports::PrintStatements(); break;
    case kChangeUserPassword: ChangeUserPassword(); break;
    case kChangeSupervisorPassword: ChangeSupervisorPassword(); break;
    case kRepairIndexes:
      if (!shell::ChangeRefused()) store::RepairIndexes();
      break;
    case kSetDataPath:
      // The old path's files closed, the new one's opened and checked at
      // once: no task goes on with one directory's files under another's
      // name.
      if (shell::SetDataPath()) {
        FlushAndCloseAccountFiles();
        // When the new directory cannot be taken up, the user is logged off and does not go on
        // without its files.
        if (!TakeUpDataDirectory()) LogOffRequested = true;
      }
      break;
    case kEditChurchData: EditChurchData(); break;
    case kNewYearSetup:
      // The second check runs only when the first did not refuse, so at most one of them turns the
      // user away.
      if (!shell::ChangeRefused() && !shell::YearUnknownRefused()) yearend::NewYearSetup();
      break;
    default: break;
  }
}

}  // namespace program
