// The TaskNumbers of the menus' choices, which the dispatch table turns
// into tasks: the items of the main menu are numbered as their tasks, the
// items of the maintenance menu follow them.
#pragma once

namespace program {

enum TaskNumber : int {
  kLogOff = 0,  // Esc in the main menu
  kAddContributions = 1,
  kShowAnalysis = 2,
  kPrintAnalysis = 3,
  kPrintLabels = 4,
  kExitToDos = 5,
  // The supervisor's items.
  kAddAccounts = 6,
  kBrowseAccounts = 7,
  kPrintStatements = 8,
  // The maintenance menu's items.
  kChangeUserPassword = 9,
  kChangeSupervisorPassword = 10,
  kRepairIndexes = 11,
  kSetDataPath = 12,
  kEditChurchData = 13,
  kNewYearSetup = 14,
};

}  // namespace program
