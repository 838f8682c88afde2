// The three account files of the data path: opening, locking, flushing and
// closing them.
#include "store/account_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_path.h"

#include "store/change_mark.h"
#include "store/index_check.h"
#include "store/indexed_files.h"
#include "store/kept_year.h"
#include "store/page_cache.h"

namespace store {

bool AccountFilesReadOnly = false;
bool AccountFilesWriteProtected = false;
bool DataFileOpen = false;
bool NameIndexOpen = false;
bool NumberIndexOpen = false;
bool DataDirectoryReadOnly = false;

namespace {

bool WriteRefused(int errnoValue) { return errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS; }

bool OpenedForReading() { return AccountFilesReadOnly || AccountFilesWriteProtected; }

// A data file that cannot be opened for writing but can be read opens for
// reading.
void OpenDataFile(const std::string& dataPath) {
  AccountFilesReadOnly = IsKeptYearPath(dataPath);
  AccountFilesWriteProtected = false;
  const std::string name = AccountFileName(dataPath, kDataFileName);
  if (AccountFilesReadOnly) {
    OpenFileForReading(AccountDataFile, name, kAccountRecordLength);
  } else {
    OpenFile(AccountDataFile, name, kAccountRecordLength);
    if (!AccessOK && WriteRefused(errno)) {
      OpenFileForReading(AccountDataFile, name, kAccountRecordLength);
      AccountFilesWriteProtected = AccessOK;
    }
  }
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

std::string AccountFileProblem(const std::string& dataPath, const char* baseName) {
  const std::string name = host::CutFileName(AccountFileName(dataPath, baseName));
  const std::string path = host::HostPath(name);
  const std::string diskError = "DISK ERROR ON " + std::string(baseName);
  struct stat status;
  if (path.empty()) return "";
  if (::lstat(path.c_str(), &status) != 0) return errno == EIO ? diskError : "";
  const std::string is = std::string(baseName) + " IS ";
  if (S_ISLNK(status.st_mode)) return is + "A LINK";
  if (S_ISDIR(status.st_mode)) return is + "A DIRECTORY";
  if (S_ISFIFO(status.st_mode)) return is + "A PIPE";
  if (S_ISSOCK(status.st_mode)) return is + "A SOCKET";
  if (!S_ISREG(status.st_mode)) return is + "A DEVICE";
  const int fd = host::OpenDosFile(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == EIO ? diskError : is + "UNREADABLE";
  ::close(fd);
  if (status.st_size == 0) return is + "EMPTY";
  if (status.st_size < kAccountRecordLength && std::string_view(baseName) == kDataFileName) return is + "CUT SHORT";
  return "";
}

void OpenAccountFiles(const std::string& dataPath) {
  ArmIndexChangeMark(AccountFileName(dataPath, kIndexChangeMarkFileName));
  if (!DataFileOpen) OpenDataFile(dataPath);
  // An index whose header is damaged counts as missing, so that it can be
  // repaired.
  const std::string names = AccountFileName(dataPath, kNameIndexFileName);
  if (!NameIndexOpen && IndexHeaderFits(names, kNameKeyLength)) {
    OpenIndex(NameIndex, names, kNameKeyLength, true, OpenedForReading());
    NameIndexOpen = AccessOK;
  }
  const std::string numbers = AccountFileName(dataPath, kNumberIndexFileName);
  if (!NumberIndexOpen && IndexHeaderFits(numbers, kNumberKeyLength)) {
    OpenIndex(NumberIndex, numbers, kNumberKeyLength, false, OpenedForReading());
    NumberIndexOpen = AccessOK;
  }
}

void CloseAccountFiles() {
  if (OpenedForReading()) {
    CloseReadOnly(DataFileOpen, AccountDataFile);
    CloseReadOnly(NameIndexOpen, NameIndex.File);
    CloseReadOnly(NumberIndexOpen, NumberIndex.File);
    AccountFilesReadOnly = AccountFilesWriteProtected = false;
    return;
  }
  if (DataFileOpen) {
    CloseFile(AccountDataFile);
    DataFileOpen = false;
  }
  CloseAccountIndexes();
}

void CloseAccountIndexes() {
  if (OpenedForReading()) {
    CloseReadOnly(NameIndexOpen, NameIndex.File);
    CloseReadOnly(NumberIndexOpen, NumberIndex.File);
    return;
  }
  if (NameIndexOpen) CloseIndex(NameIndex);
  NameIndexOpen = false;
  if (NumberIndexOpen) CloseIndex(NumberIndex);
  NumberIndexOpen = false;
}

void FlushAccountFiles() {
  if (OpenedForReading()) return;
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
