// Renaming a committed file over the real one, and committing the
// directory.
#include "store/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_path.h"
#include "host/io.h"
#include "host/run_time_errors.h"
#include "store/access_error.h"

namespace store {

// Replaces files by rename and commits directories. RenameOver and CommitDirectoryOf are two steps
// for a caller to run in that order, and end in DiskWriteFailed on error; the functions on plain
// names return false instead, except RemoveStaleFile, which reports nothing.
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

bool WriteWholeFile(std::string_view dosName, std::span<const uint8_t> bytes) {
  host::RemoveDosFile(dosName);
  const int fd = host::OpenDosFile(dosName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, host::kPrivateFileMode);
  if (fd < 0) return false;
  // EINVAL means that the file does not support fsync, and counts as written.
  bool written = host::WriteAll(fd, bytes) && (::fsync(fd) == 0 || errno == EINVAL);
  int error = errno;
  // Closing can report a late write error; it is taken only when nothing failed earlier, so errno
  // tells the first failure.
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    host::RemoveDosFile(dosName);
    errno = error;
  }
  return written;
}

bool RenameOverAndCommit(std::string_view from, std::string_view finalName) {
  // False can also mean that the rename was done and only the commit failed.
  return host::RenameDosFile(from, finalName) && host::SyncDosDirectoryOf(finalName);
}

void RemoveStaleFile(std::string_view fileName) { host::RemoveDosFile(fileName); }

}  // namespace store
