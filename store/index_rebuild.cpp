// Rebuilding an index file from the data file under a temporary name (see
// index_rebuild.h).
#include "store/index_rebuild.h"

#include <string>

#include "host/dos_path.h"

#include "store/access_error.h"
#include "store/account_file_names.h"
#include "store/data_file.h"
#include "store/file_replace.h"
#include "store/index_change.h"
#include "store/index_check.h"
#include "store/index_file.h"
#include "store/little_endian.h"
#include "store/repair_cache.h"

namespace store {

namespace {

// What a rebuild needs to know of one index. The key length and the equal-keys rule are not stored
// in the file, so MakeIndex and OpenIndex must be given the same values, and both take them from
// here.
struct IndexFiles {
  IndexControl* Index;
  const char* FileName;
  const char* NewFileName;
  int KeyLength;
  bool AllowDuplicates;
};

IndexFiles FilesOf(AccountIndex which) {
  if (which == AccountIndex::Name) return {&NameIndex, kNameIndexFileName, kNewNameIndexFileName, kNameKeyLength, true};
  return {&NumberIndex, kNumberIndexFileName, kNewNumberIndexFileName, kNumberKeyLength, false};
}

// Puts no separator between the two, so dataPath must already end with one or be empty.
std::string InDirectory(std::string_view dataPath, const char* fileName) { return std::string(dataPath) + fileName; }

}  // namespace

void StartIndexRebuild(AccountIndex which, std::string_view dataPath) {
  IndexFiles files = FilesOf(which);
  std::string newName = InDirectory(dataPath, files.NewFileName);
  RemoveStaleFile(newName);
  MakeIndex(*files.Index, newName, files.KeyLength, files.AllowDuplicates);
  if (AccessOK) detail::HoldInRepairCache(files.Index->File);
  // Closed, the control names the real file, never the temporary one.
  else files.Index->File.FileName = host::CutFileName(InDirectory(dataPath, files.FileName));
}

void EnterKeysOfRecord(int32_t r, std::span<uint8_t, kAccountRecordSize> record) {
  GetRec(AccountDataFile, r, record);
  if (GetInt32(record.data()) != 0) return;  // a free record
  std::string key = AccountKey(record, kNameKeyKind);
  AddKey(NameIndex, r, key);
  key = AccountKey(record, kNumberKeyKind);
  // AccessOK stays as this call leaves it: false for an envelope number already held, although the
  // name entry of the record has been added.
  AddKey(NumberIndex, r, key);
}

void CompleteIndexRebuilds(std::string_view dataPath) {
  OperationScope scope("FlushIndex");
  const AccountIndex both[] = {AccountIndex::Name, AccountIndex::Number};
  // Both written before either is committed, so that the disk takes them
  // in one go.
  for (AccountIndex which : both) {
    IndexControl& index = *FilesOf(which).Index;
    detail::RequireOpen(index.File);
    detail::ReleaseFromRepairCache(index.File);
    // The root is kept in the control while keys are entered. It has to reach the header before
    // WriteHeader, because OpenIndex takes the root from there.
    index.File.RootPageRef = index.RootPage;
    detail::WriteHeader(index.File);
  }
  for (AccountIndex which : both) detail::CommitFile(FilesOf(which).Index->File);
  for (AccountIndex which : both) {
    IndexFiles files = FilesOf(which);
    // A kill between the two renames leaves one new index and one old one, each whole under its
    // real name.
    RenameOver(files.Index->File, InDirectory(dataPath, files.FileName));
  }
  // Both indexes lie in dataPath, so committing the directory of one covers both renames.
  CommitDirectoryOf(NameIndex.File.FileName);
}

void ReopenIndex(AccountIndex which, std::string_view dataPath) {
  IndexFiles files = FilesOf(which);
  const std::string name = InDirectory(dataPath, files.FileName);
  // A header that does not fit would be fatal: such an index stays closed.
  if (!IndexHeaderFits(name, files.KeyLength)) {
    files.Index->File.FileName = host::CutFileName(name);
    AccessOK = false;
    return;
  }
  // A missing file also gets here, since IndexHeaderFits lets it through, and AccessOK is then
  // false.
  OpenIndex(*files.Index, name, files.KeyLength, files.AllowDuplicates);
}

void GiveUpIncompleteRebuilds(std::string_view dataPath, bool& nameOpen, bool& numberOpen) {
  detail::ForgetRepairCache();
  for (AccountIndex which : {AccountIndex::Name, AccountIndex::Number}) {
    IndexFiles files = FilesOf(which);
    DataFileControl& file = files.Index->File;
    const std::string realName = host::CutFileName(InDirectory(dataPath, files.FileName));
    bool& open = which == AccountIndex::Name ? nameOpen : numberOpen;
    // The name tells how far the renames got: if the name index was renamed and the number index
    // was not, nameOpen becomes true, and the number index is closed and its temporary file
    // removed.
    open = file.Fd >= 0 && file.FileName == realName;
    if (open) continue;
    if (file.Fd >= 0) {
      const std::string newName = file.FileName;
      // Not CloseIndex, which would write pages and the header again after a write has already
      // failed.
      detail::CloseHandle(file);
      RemoveStaleFile(newName);
    }
    file.FileName = realName;
  }
}

void AbandonIndexRebuild(AccountIndex which) {
  IndexFiles files = FilesOf(which);
  detail::ReleaseFromRepairCache(files.Index->File);
  std::string newName = files.Index->File.FileName;
  CloseIndex(*files.Index);
  RemoveStaleFile(newName);
  // The directory is what remains once the temporary name is cut from the end: "D/" followed by
  // NewFileName gives "D/" back. The control must therefore still name the temporary file.
  const std::string dataPath = newName.substr(0, newName.size() - std::string_view(files.NewFileName).size());
  files.Index->File.FileName = host::CutFileName(InDirectory(dataPath, files.FileName));
}

}  // namespace store
