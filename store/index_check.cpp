// Checks of an index file before it is used at log-on (see index_check.h).
#include "store/index_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/dos_path.h"
#include "store/index_page.h"
#include "store/little_endian.h"
#include "store/record_file.h"

namespace store {

// Compares the header fields of an index file with the key length and the file's size, without
// reading a tree page. IndexHeaderFits opens the file by name and hands the descriptor to
// IndexHeaderFitsFile; IndexHeaderDamaged negates that answer for a regular file.
bool IndexHeaderFits(std::string_view fileName, int keyLength) {
  int fd = host::OpenDosFile(host::CutFileName(fileName), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  bool fits = IndexHeaderFitsFile(fd, keyLength);
  ::close(fd);
  return fits;
}

bool IndexHeaderFitsFile(int fd, int keyLength) {
  uint8_t header[kHeaderFieldsLength];
  struct stat status;
  if (::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) || ::fstat(fd, &status) != 0)
    return false;
  const off_t recordLength = detail::PageLengthFor(keyLength);
  if (GetUint16(header + 12) != recordLength || status.st_size < recordLength) return false;
  // A partial record at the end is dropped: 2000 bytes at 941 give 2 records, so a root of 2 is
  // refused.
  const off_t records = status.st_size / recordLength;
  const int32_t freeListHead = GetInt32(header + 0), freeCount = GetInt32(header + 4), root = GetInt32(header + 8);
  return root >= 0 && root < records && (freeListHead == -1 || (freeListHead >= 1 && freeListHead < records)) &&
         freeCount >= 0 && freeCount < records;
}

bool IndexHeaderDamaged(std::string_view fileName, int keyLength) {
  struct stat status;
  // A missing file or a directory is not called damaged.
  if (::stat(host::HostPath(host::CutFileName(fileName)).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return false;
  return !IndexHeaderFits(fileName, keyLength);
}

}  // namespace store
