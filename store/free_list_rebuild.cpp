// Rebuilding a data file's free list from its free records (see
// free_list_rebuild.h).
#include "store/free_list_rebuild.h"

#include <vector>

#include "store/data_file.h"
#include "store/little_endian.h"

namespace store {

void RebuildFreeList(DataFileControl& file) {
  std::vector<uint8_t> record(file.RecordLength);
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

}  // namespace store
