// The mark of index changes not yet on disk (see change_mark.h).
#include "store/change_mark.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/dos_path.h"
#include "host/run_time_errors.h"
#include "store/access_error.h"

namespace store {

namespace {

// Keeps a small file on the disk while index changes wait to be flushed. The two variables are the
// state for the whole process: NoteIndexChange makes the file and sets markSet, so later changes
// cost no disk work until ClearIndexChangeMark. Arming comes first; until then a change is not
// noted.
std::string markName;  // empty: no mark is kept
bool markSet = false;

[[noreturn]] void MarkFailure() { DiskWriteFailed(host::DiskErrorCode(errno, host::kDiskWriteError), markName, 0); }

}  // namespace

void ArmIndexChangeMark(std::string_view markFileName) {
  markName = host::CutFileName(markFileName);
  markSet = host::DosFileExists(markName);
}

bool IndexChangeMarkSet() { return markSet; }

void ClearIndexChangeMark() {
  if (!markSet) return;
  OperationScope scope("FlushIndex");
  if (!host::RemoveDosFile(markName) && errno != ENOENT) MarkFailure();
  if (!host::SyncDosDirectoryOf(markName)) MarkFailure();
  markSet = false;
}

namespace detail {

void NoteIndexChange(const IndexControl& index) {
  if (markSet || markName.empty() || (&index != &NameIndex && &index != &NumberIndex)) return;
  int fd = host::OpenDosFile(markName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
  if (fd < 0) MarkFailure();
  bool committed = ::fsync(fd) == 0;
  // MarkFailure reports errno, which close may overwrite, so the value that fsync left is put
  // back.
  int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  if (!committed || !host::SyncDosDirectoryOf(markName)) MarkFailure();
  markSet = true;
}

}  // namespace detail
}  // namespace store
