// Searching an index: FindKey, NextKey, PrevKey and ResetIndexPosition.
#include "store/index_search.h"

#include "store/access_error.h"
#include "store/index_walk.h"
#include "store/page_cache.h"

namespace store {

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

void ResetIndexPosition(IndexControl& index) { index.Position.Depth = 0; }

}  // namespace store
