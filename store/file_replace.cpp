// Renaming a committed file over the real one, and committing the
// directory.
#include "store/file_replace.h"

#include <cerrno>

#include "host/dos_path.h"
#include "host/run_time_errors.h"
#include "store/access_error.h"

namespace store {

void RenameOver(DataFileControl& file, std::string_view finalName) {
  OperationScope scope("Rename");
  detail::RequireOpen(file);
  std::string target = host::CutFileName(finalName);
  if (!host::RenameDosFile(file.FileName, target))
    DiskWriteFailed(host::DiskErrorCode(errno, host::kDiskWriteError), file.FileName, 0);
  file.FileName = target;
}

void CommitDirectoryOf(std::string_view fileName) {
  OperationScope scope("FlushFile");
  if (!host::SyncDosDirectoryOf(fileName))
    DiskWriteFailed(host::DiskErrorCode(errno, host::kDiskWriteError), host::CutFileName(fileName), 0);
}

void RemoveStaleFile(std::string_view fileName) { host::RemoveDosFile(fileName); }

}  // namespace store
