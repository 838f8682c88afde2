// Changing an index: AddKey and DeleteKey, with the split, redistribution
// and merge rules of the B-tree (index_change.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "store/index_file.h"

namespace store {

// Inserts (key, recordNumber).  AccessOK false, and nothing changes, when
// the index already holds the key (each key once) or the same key with the
// same record number (equal keys allowed).
void AddKey(IndexControl& index, int32_t recordNumber, std::string& key);

// Removes an entry: each key once, the entry of the key whatever the record
// number given, whose record number is returned; equal keys allowed, the
// entry of the key and the record number.  AccessOK false when there is
// none.
void DeleteKey(IndexControl& index, int32_t& recordNumber, std::string& key);

}  // namespace store
