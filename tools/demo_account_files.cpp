// The demo's account files.
#include "tools/demo_account_files.h"

#include "host/dos_path.h"
#include "store/account_files.h"
#include "store/indexed_files.h"

namespace tools {

// Creates the demo's empty data file and its two indexes through the store layer, which keeps them
// in global variables. After MakeAccountFiles succeeds all three stay open for the caller to fill,
// until CloseMadeAccountFiles. After a failure there is nothing left to close.
bool AnyAccountFileExists() {
  for (const char* name : {store::kDataFileName, store::kNameIndexFileName, store::kNumberIndexFileName})
    if (host::DosFileExists(name)) return true;
  return false;
}

bool MakeAccountFiles(std::string& problem) {
  store::StartAccessLayer();
  store::MakeFile(store::AccountDataFile, store::kDataFileName, store::kAccountRecordLength);
  // AccessOK is shared by the calls of the layer, so it is tested after each one, before the next
  // can overwrite it.
  if (!store::AccessOK) {
    problem = std::string("cannot create ") + store::kDataFileName;
    return false;
  }
  store::MakeIndex(store::NameIndex, store::kNameIndexFileName, store::kNameKeyLength, true);
  if (!store::AccessOK) {
    problem = std::string("cannot create ") + store::kNameIndexFileName;
    store::CloseFile(store::AccountDataFile);
    return false;
  }
  store::MakeIndex(store::NumberIndex, store::kNumberIndexFileName, store::kNumberKeyLength, false);
  if (!store::AccessOK) {
    problem = std::string("cannot create ") + store::kNumberIndexFileName;
    // Closes what the earlier steps opened, since the caller gets no open files on failure.
    store::CloseFile(store::AccountDataFile);
    store::CloseIndex(store::NameIndex);
    return false;
  }
  return true;
}

void CloseMadeAccountFiles() {
  store::CloseFile(store::AccountDataFile);
  store::CloseIndex(store::NameIndex);
  store::CloseIndex(store::NumberIndex);
}

}  // namespace tools
