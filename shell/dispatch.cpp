// The dispatch table.
#include "shell/dispatch.h"

#include "accounts/accounts.h"
#include "contributions/contributions.h"
#include "reports/reports.h"
#include "shell/core/data_path.h"
#include "shell/core/end_program.h"
#include "shell/core/year_refusal.h"
#include "kit/beeps.h"
#include "kit/error_box.h"
#include "shell/settings.h"
#include "store/account_files.h"
#include "store/screens/index_repair.h"
#include "yearend/new_year.h"

namespace shell {

bool LogOffRequested = false;

namespace {

// The tasks that add to or change the account files do not start while
// the data directory cannot be written (the log-on has said so).
bool ChangesAccounts(TaskNumber taskNumber) {
  return taskNumber == kAddContributions || taskNumber == kAddAccounts || taskNumber == kRepairIndexes ||
         taskNumber == kNewYearSetup;
}

}  // namespace

void DispatchTask(TaskNumber taskNumber) {
  if (store::DataDirectoryReadOnly && ChangesAccounts(taskNumber)) {
    kit::ErrorBeep();
    kit::ErrorBox(store::kReadOnlyRefusal);
    return;
  }
  switch (taskNumber) {
    case kLogOff: LogOffRequested = true; break;
    case kAddContributions:
      if (!EntryRefusedForTheYear()) contributions::EnterContributions();
      break;
    case kShowAnalysis: reports::ShowAnalysis(); break;
    case kPrintAnalysis: reports::PrintAnalysis(); break;
    case kPrintLabels: reports::PrintLabels(); break;
    case kExitToDos: EndProgram(host::kExitNormal);
    case kAddAccounts:
      if (!ChangeRefusedInAKeptYear()) accounts::AddAccounts();
      break;
    case kBrowseAccounts: accounts::BrowseAccounts(); break;
    case kPrintStatements: reports::PrintStatements(); break;
    case kChangeUserPassword: ChangeUserPassword(); break;
    case kChangeSupervisorPassword: ChangeSupervisorPassword(); break;
    case kRepairIndexes:
      if (!ChangeRefusedInAKeptYear()) store::RepairIndexes();
      break;
    case kSetDataPath: SetDataPath(); break;
    case kEditChurchData: EditChurchData(); break;
    case kNewYearSetup:
      if (!ChangeRefusedInAKeptYear()) yearend::NewYearSetup();
      break;
    default: break;
  }
}

}  // namespace shell
