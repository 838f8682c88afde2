// Rebuilding the two index files of the account files from the data file,
// safe against a kill at any moment.
//
// Each index is made anew under its temporary name in the data directory
// (a stale one left by an earlier kill removed first) and held whole in
// the repair cache while the keys of the accounts are entered one by one
// in record order, with the normal AddKey and its split rules: the file
// has exactly the bytes that adding the keys one by one gives.  At the end
// its pages are written once, in page order, with one commit, and the file
// is renamed over the old index, and the directory committed.  Until then
// the old index stays as it was under its own name.
//
// The steps are separate so that the caller can show its progress: start
// both, enter the keys of records 1 .. FileRecordCount - 1, complete both.
// Making an empty index is a start and a completion with nothing between.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "store/account_record.h"

namespace store {

enum class AccountIndex { Name, Number };

// NameIndex or NumberIndex, which must be closed, is made anew under its
// temporary name in dataPath.  AccessOK false when it cannot be made; the
// closed control then names the real file.
void StartIndexRebuild(AccountIndex which, std::string_view dataPath);

// Reads record r of AccountDataFile into record and, when it holds an
// account, adds its name key to NameIndex and its number key to
// NumberIndex (an envelope number already held is passed over).
void EnterKeysOfRecord(int32_t r, std::span<uint8_t, kAccountRecordSize> record);

// Writes both indexes, commits them and renames each over its real name
// in dataPath; they stay open under those names.
void CompleteIndexRebuilds(std::string_view dataPath);

// Gives up a rebuild that was started: the new file is closed and removed,
// and the old index under the real name stays as it was (closed, the
// control naming it).
void AbandonIndexRebuild(AccountIndex which);

// After a write, commit or rename of a rebuild failed (DiskWriteFailure):
// pages still held are forgotten, and each index whose file is still under
// its temporary name is closed without a byte more written and removed,
// its control naming the real file; one already renamed over the real
// file is whole there (written and committed before the renames) and
// stays open.  nameOpen and numberOpen tell which stay open.
void GiveUpIncompleteRebuilds(std::string_view dataPath, bool& nameOpen, bool& numberOpen);

// Opens NameIndex or NumberIndex, which must be closed, under its real
// name in dataPath again, as after a rebuild that could not be finished;
// AccessOK tells (false also for a header that does not fit).
void ReopenIndex(AccountIndex which, std::string_view dataPath);

}  // namespace store
