// The dispatch table.
#include "shell/dispatch.h"

#include "accounts/accounts.h"
#include "contributions/contributions.h"
#include "reports/reports.h"
#include "shell/core/data_path.h"
#include "shell/core/end_program.h"
#include "shell/settings.h"
#include "store/screens/index_repair.h"
#include "yearend/new_year.h"

namespace shell {

bool LogOffRequested = false;

void DispatchTask(int taskNumber) {
  switch (taskNumber) {
    case 0: LogOffRequested = true; break;
    case 1: contributions::EnterContributions(); break;
    case 2: reports::ShowAnalysis(); break;
    case 3: reports::PrintAnalysis(); break;
    case 4: reports::PrintLabels(); break;
    case 5: EndProgram(kExitNormal);
    case 6: accounts::AddAccounts(); break;
    case 7: accounts::BrowseAccounts(); break;
    case 8: reports::PrintStatements(); break;
    case 9: ChangeUserPassword(); break;
    case 10: ChangeSupervisorPassword(); break;
    case 11: store::RepairIndexes(); break;
    case 12: SetDataPath(); break;
    case 13: EditChurchData(); break;
    case 14: yearend::NewYearSetup(); break;
    default: break;
  }
}

}  // namespace shell
