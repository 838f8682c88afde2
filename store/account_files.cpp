// The three account files of the data path: opening, locking, flushing and
// closing them.
#include "store/account_files.h"

#include <sys/file.h>

#include "store/change_mark.h"
#include "store/index_check.h"
#include "store/indexed_files.h"
#include "store/kept_year.h"
#include "store/page_cache.h"

namespace store {

bool AccountFilesReadOnly = false;
bool DataFileOpen = false;
bool NameIndexOpen = false;
bool NumberIndexOpen = false;
bool DataDirectoryReadOnly = false;

namespace {

void OpenDataFile(const std::string& dataPath) {
  AccountFilesReadOnly = IsKeptYearPath(dataPath);
  const std::string name = AccountFileName(dataPath, kDataFileName);
  if (AccountFilesReadOnly)
    OpenFileForReading(AccountDataFile, name, kAccountRecordLength);
  else
    OpenFile(AccountDataFile, name, kAccountRecordLength);
  DataFileOpen = AccessOK;
}

// Takes the lock of the open data file; false when another program holds
// it.
bool LockDataFile() { return ::flock(AccountDataFile.Fd, LOCK_EX | LOCK_NB) == 0; }

// Lets a file of a kept year go without a byte written: nothing in it has
// changed, so the page cache only forgets its pages.
void CloseReadOnly(bool& open, DataFileControl& file) {
  if (open) {
    detail::WriteBackPages(file);
    CloseFileWithoutWriting(file);
  }
  open = false;
}

}  // namespace

std::string AccountFileName(const std::string& dataPath, const char* baseName) { return dataPath + baseName; }

void OpenAccountFiles(const std::string& dataPath) {
  ArmIndexChangeMark(AccountFileName(dataPath, kIndexChangeMarkFileName));
  if (!DataFileOpen) OpenDataFile(dataPath);
  // An index whose header is damaged counts as missing, so that it can be
  // repaired.
  const std::string names = AccountFileName(dataPath, kNameIndexFileName);
  if (!NameIndexOpen && IndexHeaderFits(names, kNameKeyLength)) {
    OpenIndex(NameIndex, names, kNameKeyLength, true, AccountFilesReadOnly);
    NameIndexOpen = AccessOK;
  }
  const std::string numbers = AccountFileName(dataPath, kNumberIndexFileName);
  if (!NumberIndexOpen && IndexHeaderFits(numbers, kNumberKeyLength)) {
    OpenIndex(NumberIndex, numbers, kNumberKeyLength, false, AccountFilesReadOnly);
    NumberIndexOpen = AccessOK;
  }
}

void CloseAccountFiles() {
  if (AccountFilesReadOnly) {
    CloseReadOnly(DataFileOpen, AccountDataFile);
    CloseReadOnly(NameIndexOpen, NameIndex.File);
    CloseReadOnly(NumberIndexOpen, NumberIndex.File);
    AccountFilesReadOnly = false;
    return;
  }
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
  if (AccountFilesReadOnly) return;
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
