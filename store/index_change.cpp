// Changing the tree: AddKey and DeleteKey, with the split, redistribution
// and merge rules of the B-tree of order kOrder (36).
//
// Split: a page of 2 kOrder items that must take one more divides the
// 2 kOrder + 1: the lowest kOrder stay, the next one moves up into the
// parent, the highest kOrder go to a new page whose LeftPageRef is the
// ChildRef of the item that moved up (and whose number that item's ChildRef
// becomes).  A root that splits gets a new root above it holding that one
// item.
//
// Underflow: a page other than the root that falls below kOrder items
// takes (n - (kOrder - 1)) div 2 items through the parent from its right
// neighbour (from its left one when it is the last child), n being the
// neighbour's items; when that is less than 1, the two pages and the parent
// item between them become one page and the right page of the two is
// freed.  A root left without items gives way to its LeftPageRef (0 when
// the index is empty) and is freed.
//
// Invariants, asserted: a split takes a full page and a position 1 ..
// 2 kOrder + 1; the pages a step holds at once stay in their cache slots
// while it works on them.
#include "store/index_change.h"

#include <cassert>
#include <cstring>

#include "host/run_time_errors.h"
#include "store/access_error.h"
#include "store/change_mark.h"
#include "store/index_walk.h"
#include "store/page_cache.h"

namespace store {

namespace {

using detail::kMaxItemSize;
using detail::PageFormat;
using detail::PageSlot;

// Whether a slot still holds page n of the index.
[[maybe_unused]] bool Holds(const PageSlot& slot, const IndexControl& index, int32_t n) {
  return slot.Owner == &index.File && slot.Page == n;
}

// A page for the tree: the most recently freed page, or one at the end.
PageSlot& AllocatePage(IndexControl& index) {
  OperationScope scope("AddRec");
  int32_t n = detail::TakeFreeRecord(index.File);
  // A page on the free list that is a page of the tree: the list is damaged.
  if (detail::IsPageCached(index.File, n)) FatalError(host::kDiskReadError, index.File.FileName, n);
  return detail::NewPage(index.File, n);
}

void FreePage(IndexControl& index, int32_t n) {
  OperationScope scope("DeleteRec");
  detail::DropPage(index.File, n);
  detail::GiveFreeRecord(index.File, n);
}

void CopyItem(uint8_t* to, const uint8_t* from, const PageFormat& format) {
  std::memcpy(to, from, static_cast<size_t>(format.ItemSize));
}

// Splits a full page that must take carried at item at (1..2 kOrder + 1);
// carried becomes the item that moves up, pointing at the new page.
void SplitPage(IndexControl& index, PageSlot& page, int at, uint8_t* carried) {
  using namespace detail;
  assert(ItemCount(page.Bytes) == kPageItems && "only a full page splits");
  assert(at >= 1 && at <= kPageItems + 1);
  [[maybe_unused]] const int32_t pageNumber = page.Page;
  const PageFormat format = FormatOf(index);
  PageSlot& right = AllocatePage(index);
  assert(Holds(page, index, pageNumber));
  uint8_t* left = page.Bytes;
  uint8_t middle[kMaxItemSize];
  if (at <= kOrder) {
    CopyItem(middle, Item(left, format, kOrder), format);
    CopyItems(right.Bytes, 1, left, kOrder + 1, kOrder, format);
    SetItemCount(right.Bytes, kOrder);
    SetItemCount(left, kOrder - 1);
    InsertItem(left, format, at, carried);
  } else if (at == kOrder + 1) {
    CopyItem(middle, carried, format);
    CopyItems(right.Bytes, 1, left, kOrder + 1, kOrder, format);
    SetItemCount(right.Bytes, kOrder);
    SetItemCount(left, kOrder);
  } else {
    CopyItem(middle, Item(left, format, kOrder + 1), format);
    CopyItems(right.Bytes, 1, left, kOrder + 2, kOrder - 1, format);
    SetItemCount(right.Bytes, kOrder - 1);
    InsertItem(right.Bytes, format, at - (kOrder + 1), carried);
    SetItemCount(left, kOrder);
  }
  SetLeftPageRef(right.Bytes, ChildRef(middle));
  SetChildRef(middle, right.Page);
  CopyItem(carried, middle, format);
}

// k items from the right neighbour through the parent's separator item.
void MoveFromRight(const PageFormat& format, uint8_t* page, uint8_t* separator, PageSlot& right, int k) {
  using namespace detail;
  int a = ItemCount(page), n = ItemCount(right.Bytes);
  uint8_t* down = Item(page, format, a + 1);
  CopyItem(down, separator, format);
  SetChildRef(down, LeftPageRef(right.Bytes));
  CopyItems(page, a + 2, right.Bytes, 1, k - 1, format);
  const uint8_t* up = Item(right.Bytes, format, k);
  SetLeftPageRef(right.Bytes, ChildRef(up));
  CopyItem(separator, up, format);
  SetChildRef(separator, right.Page);
  CopyItems(right.Bytes, 1, right.Bytes, k + 1, n - k, format);
  SetItemCount(page, a + k);
  SetItemCount(right.Bytes, n - k);
}

// k items from the left neighbour through the parent's separator item.
void MoveFromLeft(const PageFormat& format, PageSlot& page, uint8_t* separator, uint8_t* left, int k) {
  using namespace detail;
  int a = ItemCount(page.Bytes), n = ItemCount(left);
  CopyItems(page.Bytes, k + 1, page.Bytes, 1, a, format);
  uint8_t* down = Item(page.Bytes, format, k);
  CopyItem(down, separator, format);
  SetChildRef(down, LeftPageRef(page.Bytes));
  CopyItems(page.Bytes, 1, left, n - k + 2, k - 1, format);
  const uint8_t* up = Item(left, format, n - k + 1);
  SetLeftPageRef(page.Bytes, ChildRef(up));
  CopyItem(separator, up, format);
  SetChildRef(separator, page.Page);
  SetItemCount(left, n - k);
  SetItemCount(page.Bytes, a + k);
}

// The separator and every item of right join the end of left.
void Merge(const PageFormat& format, uint8_t* left, const uint8_t* separator, const uint8_t* right) {
  using namespace detail;
  int a = ItemCount(left), n = ItemCount(right);
  assert(a + 1 + n <= kPageItems && "a merge fills at most one page");
  uint8_t* down = Item(left, format, a + 1);
  CopyItem(down, separator, format);
  SetChildRef(down, LeftPageRef(right));
  CopyItems(left, a + 2, right, 1, n, format);
  SetItemCount(left, a + 1 + n);
}

// Restores the item counts from the last page of the path up to the root.
void Rebalance(IndexControl& index, const IndexPath& path) {
  using namespace detail;
  const PageFormat format = FormatOf(index);
  for (int level = path.Depth - 1; level >= 1; --level) {
    // Pages of the path were checked on the way down; they may hold fewer
    // items now.
    PageSlot& page = FetchPage(index.File, path.Steps[level].Page);
    if (ItemCount(page.Bytes) >= kOrder) return;
    PageSlot& parent = FetchPage(index.File, path.Steps[level - 1].Page);
    int c = path.Steps[level - 1].Index;
    bool fromRight = c < ItemCount(parent.Bytes);
    int separatorIndex = fromRight ? c + 1 : c;
    PageSlot& neighbour = TreePage(index, ChildPage(index, parent, fromRight ? c + 1 : c - 1));
    assert(Holds(page, index, path.Steps[level].Page) && Holds(parent, index, path.Steps[level - 1].Page));
    uint8_t* separator = Item(parent.Bytes, format, separatorIndex);
    page.Changed = parent.Changed = neighbour.Changed = true;
    int k = (ItemCount(neighbour.Bytes) - (kOrder - 1)) / 2;
    if (k >= 1) {
      if (fromRight)
        MoveFromRight(format, page.Bytes, separator, neighbour, k);
      else
        MoveFromLeft(format, page, separator, neighbour.Bytes, k);
      return;
    }
    if (fromRight) {
      Merge(format, page.Bytes, separator, neighbour.Bytes);
      FreePage(index, neighbour.Page);
    } else {
      Merge(format, neighbour.Bytes, separator, page.Bytes);
      FreePage(index, page.Page);
    }
    RemoveItem(parent.Bytes, format, separatorIndex);
  }
  PageSlot& root = FetchPage(index.File, index.RootPage);
  if (ItemCount(root.Bytes) == 0) {
    int32_t emptied = index.RootPage;
    index.RootPage = LeftPageRef(root.Bytes);
    FreePage(index, emptied);
  }
}

detail::Match MatchOf(const IndexControl& index) {
  return index.AllowDuplicates ? detail::Match::KeyAndRecord : detail::Match::Key;
}

}  // namespace

void AddKey(IndexControl& index, int32_t recordNumber, std::string& key) {
  using namespace detail;
  OperationScope scope("AddKey");
  RequireOpen(index.File);
  NoteIndexChange(index);
  CutKey(index, key);
  index.Position.Depth = 0;
  const PageFormat format = FormatOf(index);
  uint8_t carried[kMaxItemSize];
  FillItem(carried, format, recordNumber, 0, key);
  AccessOK = true;
  if (index.RootPage == 0) {
    PageSlot& root = AllocatePage(index);
    InsertItem(root.Bytes, format, 1, carried);
    index.RootPage = root.Page;
    return;
  }
  IndexPath path;
  if (Descend(index, path, key, recordNumber, MatchOf(index))) {
    AccessOK = false;
    return;
  }
  for (int level = path.Depth - 1; level >= 0; --level) {
    PageSlot& page = FetchPage(index.File, path.Steps[level].Page);
    page.Changed = true;
    int at = path.Steps[level].Index + 1;
    if (ItemCount(page.Bytes) < kPageItems) {
      InsertItem(page.Bytes, format, at, carried);
      return;
    }
    SplitPage(index, page, at, carried);
  }
  PageSlot& root = AllocatePage(index);
  SetLeftPageRef(root.Bytes, index.RootPage);
  InsertItem(root.Bytes, format, 1, carried);
  index.RootPage = root.Page;
}

void DeleteKey(IndexControl& index, int32_t& recordNumber, std::string& key) {
  using namespace detail;
  OperationScope scope("DeleteKey");
  RequireOpen(index.File);
  NoteIndexChange(index);
  CutKey(index, key);
  index.Position.Depth = 0;
  AccessOK = false;
  if (index.RootPage == 0) return;
  const PageFormat format = FormatOf(index);
  IndexPath path;
  if (!Descend(index, path, key, recordNumber, MatchOf(index))) return;
  const IndexPathStep found = path.Steps[path.Depth - 1];
  PageSlot& page = FetchPage(index.File, found.Page);
  int32_t removedRecord = RecordRef(Item(page.Bytes, format, found.Index));
  page.Changed = true;
  if (IsLeaf(page.Bytes)) {
    RemoveItem(page.Bytes, format, found.Index);
  } else {
    // The greatest entry of the left subtree takes the place of the item.
    path.Steps[path.Depth - 1].Index = found.Index - 1;
    DescendToEdge(index, path, ChildPage(index, page, found.Index - 1), true);
    PageSlot& leaf = FetchPage(index.File, path.Steps[path.Depth - 1].Page);
    PageSlot& inner = FetchPage(index.File, found.Page);
    assert(Holds(leaf, index, path.Steps[path.Depth - 1].Page));
    uint8_t* target = Item(inner.Bytes, format, found.Index);
    int32_t child = ChildRef(target);
    CopyItem(target, Item(leaf.Bytes, format, ItemCount(leaf.Bytes)), format);
    SetChildRef(target, child);
    leaf.Changed = true;
    RemoveItem(leaf.Bytes, format, ItemCount(leaf.Bytes));
  }
  Rebalance(index, path);
  recordNumber = removedRecord;
  AccessOK = true;
}

}  // namespace store
