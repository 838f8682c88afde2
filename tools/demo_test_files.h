// The account files of a demo folder as the program opens them, for the
// tests: store::OpenAccountFiles with the DataPath that LoadConfig took
// from the folder's TITHORA.CFG, and the store's own independent reader of
// index files (store/files_test_support.h) over both indexes.  (Kept in a
// file of its own: store/account_files.h cannot stand beside
// store/account_record.h.)
#pragma once

#include <vector>

#include "store/files_test_support.h"

namespace tools::testing {

// In the working directory, after shell::LoadConfig: true when all three
// files opened.
bool OpenAccountFilesAsTheProgramDoes();
void CloseAccountFilesAsTheProgramDoes();

// Each index file checked against every rule of its tree; its entries in
// key order.
std::vector<store::testing::IndexEntry> CheckNameIndexFile();
std::vector<store::testing::IndexEntry> CheckNumberIndexFile();

}  // namespace tools::testing
