// Searching an index: FindKey, NextKey and PrevKey over the position of
// the index, and ResetIndexPosition.
#pragma once

#include <cstdint>
#include <string>

#include "store/index_file.h"

namespace store {

// Each key once: AccessOK true, the record number returned and the position
// on the entry when the key is held; otherwise AccessOK false, the record
// number unchanged and the position on the entry with the greatest key
// below it (none when there is none), so that NextKey yields the next
// greater key.
// Equal keys allowed: the position is set as for a key not found, then
// NextKey is done; AccessOK is true exactly when the entry found has the
// key looked for.  So a hit is the equal entry with the lowest record
// number, and a miss leaves the next greater entry in the arguments.
void FindKey(IndexControl& index, int32_t& recordNumber, std::string& key);

// The next entry in key order (the first when the position is none), its
// record number and key.  When there is none: AccessOK false, the arguments
// unchanged, and the position none, so the next call starts at the first.
void NextKey(IndexControl& index, int32_t& recordNumber, std::string& key);

// The same in descending order; from none, the last entry.
void PrevKey(IndexControl& index, int32_t& recordNumber, std::string& key);

// Leaves the index without a position.
void ResetIndexPosition(IndexControl& index);

}  // namespace store
