// The dispatch table.
#include "shell/dispatch.h"

#include "accounts/accounts.h"
#include "contributions/contributions.h"
#include "reports/reports.h"
#include "shell/core/data_path.h"
#include "shell/core/end_program.h"
#include "shell/core/change_refusal.h"
#include "shell/settings.h"
#include "store/screens/index_repair.h"
#include "yearend/new_year.h"

namespace shell {

// Carries out the task picked in a menu. Tasks that enter or change data first pass a refusal
// check, which has already told the user why when it returns true, so the task is then simply
// skipped. Logging off only raises this flag for the main loop to act on; nothing here lowers it
// again.
bool LogOffRequested = false;

void DispatchTask(TaskNumber taskNumber) {
  switch (taskNumber) {
    case kLogOff: LogOffRequested = true; break;
    case kAddContributions:
      if (!EntryRefusedForTheYear()) contributions::EnterContributions();
      break;
    case kShowAnalysis: reports::ShowAnalysis(); break;
    case kPrintAnalysis: reports::PrintAnalysis(); break;
    case kPrintLabels: reports::PrintLabels(); break;
    // Needs no break: EndProgram does not return, so control cannot fall into the next case.
    case kExitToDos: EndProgram(host::kExitNormal);
    case kAddAccounts:
      if (!ChangeRefused()) accounts::AddAccounts();
      break;
    case kBrowseAccounts: accounts::BrowseAccounts(); break;
    case kPrintStatements: reports::PrintStatements(); break;
    case kChangeUserPassword: ChangeUserPassword(); break;
    case kChangeSupervisorPassword: ChangeSupervisorPassword(); break;
    case kRepairIndexes:
      if (!ChangeRefused()) store::RepairIndexes();
      break;
    case kSetDataPath: SetDataPath(); break;
    case kEditChurchData: EditChurchData(); break;
    case kNewYearSetup:
      if (!ChangeRefused()) yearend::NewYearSetup();
      break;
    // A number without a case does nothing, and control goes back to the caller.
    default: break;
  }
}

}  // namespace shell
