// The three account files of the data path: opening, locking, flushing and
// closing them.
#include "store/account_files.h"

#include <sys/file.h>

#include "store/change_mark.h"
#include "store/index_check.h"
#include "store/indexed_files.h"

namespace store {

bool DataFileOpen = false;
bool NameIndexOpen = false;
bool NumberIndexOpen = false;
bool AccountFilesReadOnly = false;

namespace {

void OpenDataFile(const std::string& dataPath) {
  OpenFile(AccountDataFile, AccountFileName(dataPath, kDataFileName), kAccountRecordLength);
  DataFileOpen = AccessOK;
}

// Takes the lock of the open data file; false when another program holds
// it.
bool LockDataFile() { return ::flock(AccountDataFile.Fd, LOCK_EX | LOCK_NB) == 0; }

}  // namespace

std::string AccountFileName(const std::string& dataPath, const char* baseName) { return dataPath + baseName; }

void OpenAccountFiles(const std::string& dataPath) {
  ArmIndexChangeMark(AccountFileName(dataPath, kIndexChangeMarkFileName));
  if (!DataFileOpen) OpenDataFile(dataPath);
  // An index whose header is damaged counts as missing, so that it can be
  // repaired.
  const std::string names = AccountFileName(dataPath, kNameIndexFileName);
  if (!NameIndexOpen && IndexHeaderFits(names, kNameKeyLength)) {
    OpenIndex(NameIndex, names, kNameKeyLength, true);
    NameIndexOpen = AccessOK;
  }
  const std::string numbers = AccountFileName(dataPath, kNumberIndexFileName);
  if (!NumberIndexOpen && IndexHeaderFits(numbers, kNumberKeyLength)) {
    OpenIndex(NumberIndex, numbers, kNumberKeyLength, false);
    NumberIndexOpen = AccessOK;
  }
}

void CloseAccountFiles() {
  if (DataFileOpen) {
    CloseFile(AccountDataFile);
    DataFileOpen = false;
  }
  if (NameIndexOpen) {
    CloseIndex(NameIndex);
    NameIndexOpen = false;
  }
  if (NumberIndexOpen) {
    CloseIndex(NumberIndex);
    NumberIndexOpen = false;
  }
}

void FlushAccountFiles() {
  FlushFile(AccountDataFile);
  FlushIndex(NameIndex);
  FlushIndex(NumberIndex);
  ClearIndexChangeMark();
}

bool OpenLockedDataFile(const std::string& dataPath) {
  if (!DataFileOpen) OpenDataFile(dataPath);
  if (!DataFileOpen || LockDataFile()) return true;
  // Closed the usual way, it would write its header over the other
  // program's.
  CloseFileWithoutWriting(AccountDataFile);
  DataFileOpen = false;
  return false;
}

}  // namespace store
