// The new data file of the new year setup, written under a temporary name
// and renamed over TITHORA.DAT (see new_year_files.h).
#include "store/new_year_files.h"

#include <sys/file.h>

#include <algorithm>
#include <string>

#include "host/dos_path.h"
#include "store/account_file_names.h"
#include "store/data_file.h"
#include "store/file_replace.h"
#include "store/little_endian.h"
#include "store/real6.h"

namespace store {

namespace {

void ClearAmounts(std::span<uint8_t, kAccountRecordSize> record, size_t fundOffset, int first) {
  uint8_t* begin = record.data() + fundOffset + static_cast<size_t>(first) * kReal6Size;
  std::fill(begin, record.data() + fundOffset + kFundRunLength * kReal6Size, uint8_t{0});
}

}  // namespace

void StartNewDataFile(DataFileControl& newFile, std::string_view dataPath) {
  std::string name = std::string(dataPath) + kNewDataFileName;
  RemoveStaleFile(name);
  MakeFile(newFile, name, kAccountRecordLength);
}

void GiveUpNewDataFile(DataFileControl& newFile) {
  const std::string name = newFile.FileName;
  if (newFile.Fd >= 0) CloseFileWithoutWriting(newFile);
  host::RemoveDosFile(name);
}

void CopyRecordCleared(DataFileControl& newFile, int32_t r, bool withPledges,
                       std::span<uint8_t, kAccountRecordSize> record) {
  GetRec(AccountDataFile, r, record);
  if (GetInt32(record.data()) == 0) {
    int first = withPledges ? 0 : 1;
    ClearAmounts(record, kBuildingFundOffset, first);
    ClearAmounts(record, kGeneralFundOffset, first);
  }
  PutRec(newFile, r, record);
}

void PutNewDataFileInPlace(DataFileControl& newFile, std::string_view dataPath, bool withFreeList) {
  if (withFreeList) {
    newFile.FreeListHead = AccountDataFile.FreeListHead;
    newFile.FreeCount = AccountDataFile.FreeCount;
    newFile.FreeListChecked = AccountDataFile.FreeListChecked;
  }
  newFile.NumberOfRecords = std::max(newFile.NumberOfRecords, newFile.RecordsOnDisk);
  FlushFile(newFile);
  // The lock the data file holds against a second copy of the program is
  // taken on the new file before it gets the real name, so it never lapses.
  ::flock(newFile.Fd, LOCK_EX | LOCK_NB);
  RenameOver(newFile, std::string(dataPath) + kDataFileName);
  // The old file is gone from the directory: closed without a write.
  detail::CloseHandle(AccountDataFile);
  AccountDataFile = newFile;
  newFile.Fd = -1;
  CommitDirectoryOf(AccountDataFile.FileName);
}

}  // namespace store
