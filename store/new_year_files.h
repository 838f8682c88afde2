// The file work of the new year setup, safe against a kill at any moment:
// the new data file is written whole under the temporary name TEMPFUND.DBF
// (a stale one left by an earlier kill removed first), committed, and then
// renamed over TITHORA.DAT in one step, so that the data directory always
// holds either the old year's data file or the new one, never none.
//
// The cleared file keeps every slot at its record number: an account with
// its amounts cleared, a free record as it was, and the old header's free
// list, so that the slots of deleted accounts stay free and are reused and
// never read as accounts; the index entries stay valid.
//
// AccountDataFile goes on with the new file, under its real name, without
// ever giving up the lock that keeps a second copy of the program out.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "store/account_record.h"
#include "store/record_file.h"

namespace store {

// Makes TEMPFUND.DBF in dataPath as the new data file.  AccessOK false
// when it cannot be made.  A write, a commit or a rename of it that fails
// (a full disk, a disk error) is the disk write failure of the layer: a
// task that catches it (DiskWriteFailureCatch) gives the new file up and
// the old data file stays in use.
void StartNewDataFile(DataFileControl& newFile, std::string_view dataPath);

// TEMPFUND.DBF given up: closed without a write and removed.
void GiveUpNewDataFile(DataFileControl& newFile);

// Copies record r of AccountDataFile into the new file at r, read into
// record: an account with the 53 gifts of both funds set to 0 and, with
// pledges, both weekly pledges too; a free record as it is.
void CopyRecordCleared(DataFileControl& newFile, int32_t r, bool withPledges,
                       std::span<uint8_t, kAccountRecordSize> record);

// The new file takes the free list of AccountDataFile (withFreeList; an
// empty new file keeps its own), is committed and renamed over
// TITHORA.DAT, AccountDataFile goes on with it, and the directory is
// committed.  A failure before the rename leaves newFile under its
// temporary name and AccountDataFile, the old year, in use; a failure of
// the directory's commit after it leaves the new file in use (the
// directory holds it, newFile closed under the real name).
void PutNewDataFileInPlace(DataFileControl& newFile, std::string_view dataPath, bool withFreeList);

}  // namespace store
