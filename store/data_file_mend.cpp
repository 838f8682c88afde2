// Mending a data file's damage (see data_file_mend.h).
#include "store/data_file_mend.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "host/dos_path.h"
#include "store/access_error.h"

#include "store/data_file.h"
#include "store/little_endian.h"

namespace store {

void RebuildFreeList(DataFileControl& file) {
  std::vector<uint8_t> record(file.RecordLength);
  // With records 2 and 5 free, record 2 gets -1, record 5 gets 2, and the walk ends with head 5
  // and count 2.
  int32_t head = -1, count = 0;
  for (int32_t r = 1; r < FileRecordCount(file); ++r) {
    GetRec(file, r, record);
    if (GetInt32(record.data()) == 0) continue;
    PutInt32(record.data(), head);
    PutRec(file, r, record);
    head = r;
    ++count;
  }
  file.FreeListHead = head;
  file.FreeCount = count;
  file.FreeListChecked = true;
  FlushFile(file);
}

void DropPartialRecord(DataFileControl& file) {
  OperationScope scope("FlushFile");
  detail::RequireOpen(file);
  // The count takes in the header, so count times length is the byte size: 4 records of 775 bytes
  // give 3100. The cast comes first so that the product is formed in off_t.
  const off_t whole = static_cast<off_t>(FileRecordCount(file)) * file.RecordLength;
  if (::ftruncate(file.Fd, whole) != 0) FatalError(host::DosErrorCode(errno), file.FileName, 0);
  detail::CommitFile(file);
}

}  // namespace store
