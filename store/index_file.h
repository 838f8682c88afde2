// Index files: B-trees of order 36 over (key, record number) entries, in
// the page layout of index_page.h.
//
// Tree rules: the items of a page are in ascending order; the keys below
// LeftPageRef sort before item 1, the keys below item i's ChildRef between
// item i and item i + 1.  Every page but the root holds 36 to 72 items,
// the root 1 to 72; an empty index has no pages (RootPageRef 0).  All
// leaves are at one depth.  The tree grows as deep as its keys need: a
// full page of 72 splits into 36, one item that moves up, and 36 in a new
// page, and a root that splits makes a new root above it.
//
// Keys given to FindKey, AddKey and DeleteKey are first cut to the key
// length, in the caller's own text.  The search is declared in
// index_search.h, the changes in index_change.h.  The key length and
// whether equal keys are allowed are not stored in the file: they are
// given at each open.
//
// The position of an index is none, or one entry, held as the path from
// the root to it (index_walk.h).  Opening, creating, AddKey, DeleteKey and
// ResetIndexPosition leave it at none.
//
// Damaged pages never crash nor hang the program: a page with no items or
// more than 72, a reference to record 0 or outside the file, a tree deeper
// than any tree of the file could be (a loop), a free list that runs in a
// loop, all end in fatal error 100 naming the file and the record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/index_walk.h"  // IndexPath
#include "store/record_file.h"

namespace store {

// An open index file.  Its pages in the cache are known by the address of
// File, so an open control stays where it is (module-level state) until it
// is closed.
struct IndexControl {
  DataFileControl File;
  int KeyLength = 0;
  bool AllowDuplicates = false;
  int32_t RootPage = 0;
  IndexPath Position;
};

// The name index TITHORA.NAM and the envelope-number index TITHORA.NBR.
extern IndexControl NameIndex;
extern IndexControl NumberIndex;

// Creates (or empties) the index file with its header; AccessOK false when
// it cannot be created.  Key length above 15 is fatal 1002.
void MakeIndex(IndexControl& index, std::string_view fileName, int keyLength, bool allowDuplicates);

// Opens an existing index file; the root comes from its header.  AccessOK
// false, with the operating system's error in AccessStatus, when it cannot
// be opened.  Key length above 15 (1002), or a header RecordLength other
// than 5 + 72 * (key length + 9) (1004), is fatal.  An index opened
// read-only (a kept year's) can only be read.
void OpenIndex(IndexControl& index, std::string_view fileName, int keyLength, bool allowDuplicates,
               bool readOnly = false);

// Writes the changed pages of this index held in the cache, puts the root
// into the header, then CloseFile.
void CloseIndex(IndexControl& index);

// As CloseIndex, but ends with FlushFile; the index's pages leave the cache.
void FlushIndex(IndexControl& index);

// CloseIndex, then deletes the file; a failure to delete is not reported.
void EraseIndexFile(IndexControl& index);

// Records of the file, the header and free pages included.
int32_t FileRecordCount(const IndexControl& index);

}  // namespace store
