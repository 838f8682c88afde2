/*
 * Opens and closes the account files through the store's own calls, and runs the store's index
 * checker over each index file with the key length that belongs to it.
 */
#include "tools/demo_test_files.h"

#include "store/account_files.h"

namespace tools::testing {

bool OpenAccountFilesAsTheProgramDoes() {
  store::OpenAccountFiles();
  // The outcome is read from the three open flags, so one file left unopened gives false.
  return store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen;
}

void CloseAccountFilesAsTheProgramDoes() { store::CloseAccountFiles(); }

std::vector<store::testing::IndexEntry> CheckNameIndexFile() {
  return store::testing::CheckIndexFile(store::AccountFileName(store::kNameIndexFileName), store::kNameKeyLength,
                                        true);
}

std::vector<store::testing::IndexEntry> CheckNumberIndexFile() {
  return store::testing::CheckIndexFile(store::AccountFileName(store::kNumberIndexFileName),
                                        store::kNumberKeyLength, false);
}

}  // namespace tools::testing
