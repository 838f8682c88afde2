// The walk down and along the B-tree of an index, and the position path it
// leaves: the pieces shared by the search (index_search.h) and the changes
// (index_change.h).  Every page is checked as it is taken from the cache,
// and every reference before it is followed, so that a damaged file ends in
// a fatal error instead of a crash or an endless walk.
//
// The position of an index is none, or one entry, held as the path from
// the root to it: one step per page, the root first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/index_page.h"

namespace store {

// Far deeper than any index of 2^31 records: with at least 37 children per
// inner page, depth 10 holds more than 10^14 keys.
constexpr int kMaxTreeDepth = 10;

struct IndexPathStep {
  int32_t Page = 0;
  // Below the last step: the child taken (0 LeftPageRef, i item i's
  // ChildRef).  In the last step: the item of the entry (1..ItemCount).
  int Index = 0;
};

struct IndexPath {
  int Depth = 0;  // 0: no position
  std::array<IndexPathStep, kMaxTreeDepth> Steps{};
};

struct IndexControl;

namespace detail {

struct PageSlot;

PageFormat FormatOf(const IndexControl& index);

// Cuts a key to the key length, in the caller's own text.
void CutKey(const IndexControl& index, std::string& key);

// Page n of the tree, with 1 to kPageItems items.
PageSlot& TreePage(IndexControl& index, int32_t n);

// The page below child c of a tree page; a reference to record 0 or
// outside the file is fatal.
int32_t ChildPage(IndexControl& index, const PageSlot& page, int c);

// The root page; a reference outside the file is fatal.
int32_t RootOf(IndexControl& index);

// Appends a step to the path; a path deeper than any tree can be means the
// tree runs in a loop: fatal.
void PushStep(IndexControl& index, IndexPath& path, int32_t page, int itemIndex);

// From the root down to the entry that matches (key, recordRef): true,
// with the last step on it.  When none matches: false, with the last step
// a leaf and its Index the number of items that sort before.
bool Descend(IndexControl& index, IndexPath& path, std::string_view key, int32_t recordRef, Match match);

// From page n (a step not yet on the path) down the first or the last
// children to a leaf, the last step on its first or last item.
void DescendToEdge(IndexControl& index, IndexPath& path, int32_t n, bool toLast);

// Moves the path to the next or previous entry; betweenItems tells that
// the last step is a leaf position before item Index + 1 rather than an
// entry.  False, with the path emptied, when there is none.
bool StepForward(IndexControl& index, IndexPath& path, bool betweenItems);
bool StepBack(IndexControl& index, IndexPath& path, bool betweenItems);

// The entry at the last step of a path: its record number (which must be a
// record of the data file, 1 or above) and key.
int32_t EntryRecord(IndexControl& index, const IndexPath& path);
std::string_view EntryKey(IndexControl& index, const IndexPath& path);

}  // namespace detail
}  // namespace store
