// Searching an index: FindKey, SearchKey, NextKey and PrevKey.
#include "store/access_error.h"
#include "store/index_tree.h"

namespace store {

namespace detail {

PageSlot& TreePage(IndexControl& index, int32_t n) {
  PageSlot& slot = FetchPage(index.File, n);
  int count = ItemCount(slot.Bytes);
  if (count < 1 || count > kPageItems) FatalError(kErrorDiskRead, index.File.FileName, n);
  return slot;
}

int32_t ChildPage(IndexControl& index, const PageSlot& page, int c) {
  int32_t child = ChildOf(page.Bytes, FormatOf(index), c);
  if (child == 0) FatalError(kErrorDiskRead, index.File.FileName, page.Page);
  if (child < 0 || child >= index.File.NumberOfRecords) FatalError(kErrorDiskRead, index.File.FileName, child);
  return child;
}

void PushStep(IndexControl& index, IndexPath& path, int32_t page, int itemIndex) {
  if (path.Depth == kMaxTreeDepth) FatalError(kErrorDiskRead, index.File.FileName, page);
  path.Steps[path.Depth++] = {page, itemIndex};
}

int32_t RootOf(IndexControl& index) {
  int32_t root = index.RootPage;
  if (root < 0 || root >= index.File.NumberOfRecords) FatalError(kErrorDiskRead, index.File.FileName, root);
  return root;
}

bool Descend(IndexControl& index, IndexPath& path, std::string_view key, int32_t recordRef, Match match) {
  const PageFormat format = FormatOf(index);
  path.Depth = 0;
  int32_t n = RootOf(index);
  for (;;) {
    PageSlot& page = TreePage(index, n);
    bool found = false;
    int before = ItemsBefore(page.Bytes, format, key, recordRef, match, found);
    if (found) {
      PushStep(index, path, n, before + 1);
      return true;
    }
    PushStep(index, path, n, before);
    if (IsLeaf(page.Bytes)) return false;
    n = ChildPage(index, page, before);
  }
}

void DescendToEdge(IndexControl& index, IndexPath& path, int32_t n, bool toLast) {
  for (;;) {
    PageSlot& page = TreePage(index, n);
    int count = ItemCount(page.Bytes);
    if (IsLeaf(page.Bytes)) {
      PushStep(index, path, n, toLast ? count : 1);
      return;
    }
    int c = toLast ? count : 0;
    PushStep(index, path, n, c);
    n = ChildPage(index, page, c);
  }
}

bool StepForward(IndexControl& index, IndexPath& path, bool betweenItems) {
  IndexPathStep& last = path.Steps[path.Depth - 1];
  PageSlot& page = TreePage(index, last.Page);
  if (!betweenItems && !IsLeaf(page.Bytes)) {
    // From an entry of an inner page to the first entry of its right subtree.
    DescendToEdge(index, path, ChildPage(index, page, last.Index), false);
    return true;
  }
  if (last.Index < ItemCount(page.Bytes)) {
    ++last.Index;
    return true;
  }
  // Up to the first page whose next item follows the subtree just left.
  while (--path.Depth > 0) {
    IndexPathStep& step = path.Steps[path.Depth - 1];
    if (step.Index < ItemCount(TreePage(index, step.Page).Bytes)) {
      ++step.Index;
      return true;
    }
  }
  return false;
}

bool StepBack(IndexControl& index, IndexPath& path, bool betweenItems) {
  IndexPathStep& last = path.Steps[path.Depth - 1];
  PageSlot& page = TreePage(index, last.Page);
  if (!betweenItems && !IsLeaf(page.Bytes)) {
    // From an entry of an inner page to the last entry of its left subtree.
    --last.Index;
    DescendToEdge(index, path, ChildPage(index, page, last.Index), true);
    return true;
  }
  int previous = betweenItems ? last.Index : last.Index - 1;
  if (previous >= 1) {
    last.Index = previous;
    return true;
  }
  // Up to the first page with an item before the subtree just left.
  while (--path.Depth > 0) {
    if (path.Steps[path.Depth - 1].Index >= 1) return true;
  }
  return false;
}

int32_t EntryRecord(IndexControl& index, const IndexPath& path) {
  const IndexPathStep& last = path.Steps[path.Depth - 1];
  PageSlot& page = TreePage(index, last.Page);
  int32_t record = RecordRef(Item(page.Bytes, FormatOf(index), last.Index));
  if (record <= 0) FatalError(kErrorDiskRead, index.File.FileName, last.Page);
  return record;
}

std::string_view EntryKey(IndexControl& index, const IndexPath& path) {
  const IndexPathStep& last = path.Steps[path.Depth - 1];
  return KeyOf(Item(TreePage(index, last.Page).Bytes, FormatOf(index), last.Index), FormatOf(index));
}

}  // namespace detail

namespace {

// Hands the entry at the position to the caller.
void ReturnEntry(IndexControl& index, int32_t& recordNumber, std::string& key) {
  recordNumber = detail::EntryRecord(index, index.Position);
  key = detail::EntryKey(index, index.Position);
  AccessOK = true;
}

// Moves the position one entry on (forward) or back and returns it; from
// none, the first or the last entry.
void Step(IndexControl& index, int32_t& recordNumber, std::string& key, bool forward) {
  detail::RequireOpen(index.File);
  IndexPath& position = index.Position;
  bool moved;
  if (position.Depth == 0) {
    moved = index.RootPage != 0;
    if (moved) detail::DescendToEdge(index, position, detail::RootOf(index), !forward);
  } else {
    moved = forward ? detail::StepForward(index, position, false) : detail::StepBack(index, position, false);
  }
  if (moved) {
    ReturnEntry(index, recordNumber, key);
  } else {
    position.Depth = 0;
    AccessOK = false;
  }
}

}  // namespace

void FindKey(IndexControl& index, int32_t& recordNumber, std::string& key) {
  OperationScope scope("FindKey");
  detail::RequireOpen(index.File);
  detail::CutKey(index, key);
  IndexPath& position = index.Position;
  position.Depth = 0;
  AccessOK = false;
  if (index.RootPage == 0) return;
  if (!index.AllowDuplicates) {
    if (detail::Descend(index, position, key, 0, detail::Match::Key)) {
      recordNumber = detail::EntryRecord(index, position);
      AccessOK = true;
    } else if (!detail::StepBack(index, position, true)) {
      position.Depth = 0;
    }
    return;
  }
  // Before every entry of the key, then one entry on: the first entry of
  // the key, or the next greater one.
  detail::Descend(index, position, key, 0, detail::Match::BeforeEqualKeys);
  if (!detail::StepForward(index, position, true)) {
    position.Depth = 0;
    return;
  }
  std::string wanted = key;
  ReturnEntry(index, recordNumber, key);
  AccessOK = key == wanted;
}

void NextKey(IndexControl& index, int32_t& recordNumber, std::string& key) {
  OperationScope scope("NextKey");
  Step(index, recordNumber, key, true);
}

void PrevKey(IndexControl& index, int32_t& recordNumber, std::string& key) {
  OperationScope scope("PrevKey");
  Step(index, recordNumber, key, false);
}

}  // namespace store
