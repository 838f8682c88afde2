// The page cache of the index files.
#include "store/page_cache.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "store/access_error.h"
#include "store/repair_cache.h"

namespace store {

namespace {

std::array<detail::PageSlot, kPageSlots> slots;
uint64_t useClock = 0;

void ForgetAllPages() {
  detail::ForgetRepairCache();
  for (detail::PageSlot& slot : slots) {
    slot.Owner = nullptr;
    slot.Changed = false;
    slot.LastUse = 0;
  }
}

detail::PageSlot* FindSlot(const DataFileControl& file, int32_t n) {
  for (detail::PageSlot& slot : slots)
    if (slot.Owner == &file && slot.Page == n) return &slot;
  return nullptr;
}

void WritePage(detail::PageSlot& slot) {
  OperationScope scope("PutRec");
  detail::WriteRecord(*slot.Owner, slot.Page, {slot.Bytes, slot.Owner->RecordLength});
  slot.Changed = false;
}

// The least recently used slot, emptied for another page.
detail::PageSlot& FreeSlot() {
  detail::PageSlot* victim = &slots[0];
  for (detail::PageSlot& slot : slots) {
    if (slot.Owner == nullptr) {
      victim = &slot;
      break;
    }
    if (slot.LastUse < victim->LastUse) victim = &slot;
  }
  if (victim->Owner != nullptr && victim->Changed) WritePage(*victim);
  victim->Owner = nullptr;
  victim->Bytes = detail::PageSlotMemory(static_cast<int>(victim - slots.data()));
  return *victim;
}

detail::PageSlot& Claim(detail::PageSlot& slot, DataFileControl& file, int32_t n) {
  slot.Owner = &file;
  slot.Page = n;
  slot.Changed = false;
  slot.LastUse = ++useClock;
  return slot;
}

}  // namespace

void StartAccessLayer() {
  ResetErrorState();
  ForgetAllPages();
  detail::ReserveWorkingSet();
}

namespace detail {

PageSlot& FetchPage(DataFileControl& file, int32_t n) {
  if (IsInRepairCache(file)) return RepairFetchPage(file, n);
  if (PageSlot* held = FindSlot(file, n)) {
    assert(held->Bytes == PageSlotMemory(static_cast<int>(held - slots.data())));
    held->LastUse = ++useClock;
    return *held;
  }
  OperationScope scope("GetRec");
  PageSlot& slot = FreeSlot();
  ReadRecord(file, n, {slot.Bytes, file.RecordLength});
  return Claim(slot, file, n);
}

PageSlot& NewPage(DataFileControl& file, int32_t n) {
  if (IsInRepairCache(file)) return RepairNewPage(file, n);
  PageSlot& slot = Claim(FreeSlot(), file, n);
  std::memset(slot.Bytes, 0, file.RecordLength);
  slot.Changed = true;
  return slot;
}

bool IsPageCached(const DataFileControl& file, int32_t n) {
  if (IsInRepairCache(file)) return IsRepairPageCached(file, n);
  return FindSlot(file, n) != nullptr;
}

void DropPage(const DataFileControl& file, int32_t n) {
  if (IsInRepairCache(file)) return RepairDropPage(file, n);
  if (PageSlot* held = FindSlot(file, n)) {
    held->Owner = nullptr;
    held->Changed = false;
  }
}

void WriteBackPages(DataFileControl& file) {
  if (IsInRepairCache(file)) return RepairWriteBackPages(file);
  std::array<PageSlot*, kPageSlots> changed{};
  size_t count = 0;
  for (PageSlot& slot : slots)
    if (slot.Owner == &file && slot.Changed) changed[count++] = &slot;
  // In page order, so that the disk sees one pass over the file.
  std::sort(changed.begin(), changed.begin() + count, [](const PageSlot* a, const PageSlot* b) { return a->Page < b->Page; });
  for (size_t i = 0; i < count; ++i) WritePage(*changed[i]);
  for (PageSlot& slot : slots)
    if (slot.Owner == &file) slot.Owner = nullptr;
}

}  // namespace detail
}  // namespace store
