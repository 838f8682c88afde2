// The three account files of the data path: opening, locking, flushing and
// closing them.
#include "store/account_files.h"

#include <sys/file.h>

#include "store/indexed_files.h"

namespace store {

bool DataFileOpen = false;
bool NameIndexOpen = false;
bool NumberIndexOpen = false;

namespace {

void OpenDataFile(const std::string& dataPath) {
  OpenFile(AccountDataFile, AccountFileName(dataPath, kDataFileName), kAccountRecordLength);
  DataFileOpen = AccessOK;
}

}  // namespace

std::string AccountFileName(const std::string& dataPath, const char* baseName) { return dataPath + baseName; }

void OpenAccountFiles(const std::string& dataPath) {
  if (!DataFileOpen) OpenDataFile(dataPath);
  if (!NameIndexOpen) {
    OpenIndex(NameIndex, AccountFileName(dataPath, kNameIndexFileName), kNameKeyLength, true);
    NameIndexOpen = AccessOK;
  }
  if (!NumberIndexOpen) {
    OpenIndex(NumberIndex, AccountFileName(dataPath, kNumberIndexFileName), kNumberKeyLength, false);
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
}

bool LockAccountFiles() { return ::flock(AccountDataFile.Fd, LOCK_EX | LOCK_NB) == 0; }

bool OpenLockedDataFile(const std::string& dataPath) {
  if (!DataFileOpen) OpenDataFile(dataPath);
  if (!DataFileOpen || LockAccountFiles()) return true;
  // Closed the usual way, it would write its header over the other
  // program's.
  CloseFileWithoutWriting(AccountDataFile);
  DataFileOpen = false;
  return false;
}

}  // namespace store
