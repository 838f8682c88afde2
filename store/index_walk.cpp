// The walk down and along the B-tree of an index: each page checked as it
// is taken, each reference checked before it is followed.
#include "store/index_walk.h"

#include "host/run_time_errors.h"
#include "store/access_error.h"
#include "store/index_file.h"
#include "store/page_cache.h"

namespace store {
namespace detail {

PageFormat FormatOf(const IndexControl& index) { return FormatFor(index.KeyLength); }

void CutKey(const IndexControl& index, std::string& key) {
  if (key.size() > static_cast<size_t>(index.KeyLength)) key.resize(static_cast<size_t>(index.KeyLength));
}

PageSlot& TreePage(IndexControl& index, int32_t n) {
  PageSlot& slot = FetchPage(index.File, n);
  int count = ItemCount(slot.Bytes);
  if (count < 1 || count > kPageItems) FatalError(host::kDiskReadError, index.File.FileName, n);
  return slot;
}

int32_t ChildPage(IndexControl& index, const PageSlot& page, int c) {
  int32_t child = ChildOf(page.Bytes, FormatOf(index), c);
  if (child == 0) FatalError(host::kDiskReadError, index.File.FileName, page.Page);
  if (child < 0 || child >= index.File.NumberOfRecords) FatalError(host::kDiskReadError, index.File.FileName, child);
  return child;
}

void PushStep(IndexControl& index, IndexPath& path, int32_t page, int itemIndex) {
  if (path.Depth == kMaxTreeDepth) FatalError(host::kDiskReadError, index.File.FileName, page);
  path.Steps[path.Depth++] = {page, itemIndex};
}

int32_t RootOf(IndexControl& index) {
  int32_t root = index.RootPage;
  if (root < 0 || root >= index.File.NumberOfRecords) FatalError(host::kDiskReadError, index.File.FileName, root);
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
  if (record <= 0) FatalError(host::kDiskReadError, index.File.FileName, last.Page);
  return record;
}

std::string_view EntryKey(IndexControl& index, const IndexPath& path) {
  const IndexPathStep& last = path.Steps[path.Depth - 1];
  return KeyOf(Item(TreePage(index, last.Page).Bytes, FormatOf(index), last.Index), FormatOf(index));
}

}  // namespace detail
}  // namespace store
