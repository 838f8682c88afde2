// Reading, writing and settling the import journal.
#include "store/import_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "host/dos_path.h"
#include "host/io.h"
#include "store/account_file_names.h"
#include "store/file_replace.h"

namespace store {
namespace {

// Reads the import journal whole and replaces it in two steps: PrepareNewImportJournal commits the
// text under a temporary name, PutNewImportJournalInPlace renames it. SettleNewImportJournal
// finishes or drops a replacement that stopped between them. Names are joined without a separator,
// so dataPath must end in its own.
std::string InDataPath(const std::string& dataPath, const char* baseName) {
  return host::CutFileName(dataPath + baseName);
}

}  // namespace

bool ReadImportJournal(const std::string& dataPath, std::string& text) {
  text.clear();
  const int fd = host::OpenDosFile(InDataPath(dataPath, kImportJournalFileName), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  char block[4096];
  ssize_t n;
  while ((n = ::read(fd, block, sizeof block)) > 0) text.append(block, static_cast<size_t>(n));
  const int error = errno;
  ::close(fd);
  errno = error;
  // A read error leaves n at -1, and text may then hold the part read so far.
  return n == 0;
}

bool PrepareNewImportJournal(const std::string& dataPath, const std::string& text) {
  const std::string dosName = InDataPath(dataPath, kNewImportJournalFileName);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return WriteWholeFile(dosName, std::span<const uint8_t>(bytes, text.size())) && host::SyncDosDirectoryOf(dosName);
}

bool PutNewImportJournalInPlace(const std::string& dataPath) {
  return RenameOverAndCommit(InDataPath(dataPath, kNewImportJournalFileName),
                             InDataPath(dataPath, kImportJournalFileName));
}

void SettleNewImportJournal(const std::string& dataPath) {
  const std::string newJournal = InDataPath(dataPath, kNewImportJournalFileName);
  if (!host::DosFileExists(newJournal)) return;
  if (host::DosFileExists(InDataPath(dataPath, kNewDataFileName))) {
    host::RemoveDosFile(newJournal);
    return;
  }
  // The result is dropped: after a failed rename the new journal is still there for the next call
  // to settle.
  PutNewImportJournalInPlace(dataPath);
}

}  // namespace store
