// The page cache of the index files.
//
// Every slot that holds a page is in two chains: the chain of its bucket
// (by file and page number) and the chain of all held slots from the most
// to the least recently used.  Slots that hold no page but have their room
// are chained as free through their bucket link.  All of it is fixed-size
// tables, so the cache's own bookkeeping does not grow with the files.
#include "store/page_cache.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <vector>

#include "store/access_error.h"
#include "store/repair_cache.h"

namespace store {

namespace {

constexpr int32_t kNone = -1;
constexpr int kBucketBits = 12;
constexpr int kBuckets = 1 << kBucketBits;
static_assert(kBuckets >= kMostPageSlots, "about one slot per bucket at most");

struct SlotLinks {
  int32_t Next = kNone;   // in the bucket's chain, or in the free chain
  int32_t Newer = kNone;  // in the chain by use
  int32_t Older = kNone;
};

std::array<detail::PageSlot, kMostPageSlots> slots;
std::array<SlotLinks, kMostPageSlots> links;
std::array<int32_t, kBuckets> buckets;
int32_t newest = kNone;
int32_t oldest = kNone;
int32_t freeSlots = kNone;
// Slots 0 .. slotsMade-1 have been given their room.
int32_t slotsMade = 0;
int32_t pagesHeld = 0;

size_t BucketOf(const DataFileControl* file, int32_t n) {
  uint64_t key = static_cast<uint32_t>(n) ^ (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(file)) << 24);
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kBucketBits));
}

void ForgetAllPages() {
  detail::ForgetRepairCache();
  for (int32_t i = 0; i < slotsMade; ++i) slots[static_cast<size_t>(i)] = detail::PageSlot{};
  buckets.fill(kNone);
  newest = oldest = freeSlots = kNone;
  slotsMade = 0;
  pagesHeld = 0;
}

int32_t IndexOf(const detail::PageSlot& slot) { return static_cast<int32_t>(&slot - slots.data()); }

detail::PageSlot* FindSlot(const DataFileControl& file, int32_t n) {
  if (slotsMade == 0) return nullptr;
  for (int32_t i = buckets[BucketOf(&file, n)]; i != kNone; i = links[static_cast<size_t>(i)].Next) {
    detail::PageSlot& slot = slots[static_cast<size_t>(i)];
    if (slot.Owner == &file && slot.Page == n) return &slot;
  }
  return nullptr;
}

void UnlinkFromUse(int32_t i) {
  SlotLinks& l = links[static_cast<size_t>(i)];
  if (l.Newer != kNone)
    links[static_cast<size_t>(l.Newer)].Older = l.Older;
  else
    newest = l.Older;
  if (l.Older != kNone)
    links[static_cast<size_t>(l.Older)].Newer = l.Newer;
  else
    oldest = l.Newer;
  l.Newer = l.Older = kNone;
}

void LinkAsNewest(int32_t i) {
  SlotLinks& l = links[static_cast<size_t>(i)];
  l.Older = newest;
  l.Newer = kNone;
  if (newest != kNone)
    links[static_cast<size_t>(newest)].Newer = i;
  else
    oldest = i;
  newest = i;
}

void Touch(int32_t i) {
  if (newest == i) return;
  UnlinkFromUse(i);
  LinkAsNewest(i);
}

void UnlinkFromBucket(int32_t i) {
  const detail::PageSlot& slot = slots[static_cast<size_t>(i)];
  int32_t* at = &buckets[BucketOf(slot.Owner, slot.Page)];
  while (*at != i) {
    assert(*at != kNone);
    at = &links[static_cast<size_t>(*at)].Next;
  }
  *at = links[static_cast<size_t>(i)].Next;
}

// The slot no longer holds a page; it waits in the free chain.
void Forget(detail::PageSlot& slot) {
  const int32_t i = IndexOf(slot);
  UnlinkFromBucket(i);
  UnlinkFromUse(i);
  slot.Owner = nullptr;
  slot.Changed = false;
  links[static_cast<size_t>(i)].Next = freeSlots;
  freeSlots = i;
  --pagesHeld;
}

void WritePage(detail::PageSlot& slot) {
  OperationScope scope("PutRec");
  detail::WriteRecord(*slot.Owner, slot.Page, {slot.Bytes, slot.Owner->RecordLength});
  slot.Changed = false;
}

// A slot that holds no page: a free one, one more of the room reserved, a
// new chunk of room, or else the least recently used slot emptied.
detail::PageSlot& FreeSlot() {
  if (freeSlots == kNone && (slotsMade < detail::PageSlotsReserved() || detail::ReserveMorePageSlots())) {
    detail::PageSlot& made = slots[static_cast<size_t>(slotsMade)];
    made = detail::PageSlot{};
    made.Bytes = detail::PageSlotMemory(slotsMade);
    links[static_cast<size_t>(slotsMade)] = SlotLinks{};
    ++slotsMade;
    return made;
  }
  if (freeSlots == kNone) {
    detail::PageSlot& victim = slots[static_cast<size_t>(oldest)];
    if (victim.Changed) WritePage(victim);
    Forget(victim);
  }
  const int32_t i = freeSlots;
  freeSlots = links[static_cast<size_t>(i)].Next;
  return slots[static_cast<size_t>(i)];
}

detail::PageSlot& Claim(detail::PageSlot& slot, DataFileControl& file, int32_t n) {
  const int32_t i = IndexOf(slot);
  slot.Owner = &file;
  slot.Page = n;
  slot.Changed = false;
  size_t bucket = BucketOf(&file, n);
  links[static_cast<size_t>(i)].Next = buckets[bucket];
  buckets[bucket] = i;
  LinkAsNewest(i);
  ++pagesHeld;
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
    assert(held->Bytes == PageSlotMemory(IndexOf(*held)));
    Touch(IndexOf(*held));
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
  if (PageSlot* held = FindSlot(file, n)) Forget(*held);
}

void WriteBackPages(DataFileControl& file) {
  if (IsInRepairCache(file)) return RepairWriteBackPages(file);
  std::vector<PageSlot*> ofFile;
  for (int32_t i = 0; i < slotsMade; ++i)
    if (slots[static_cast<size_t>(i)].Owner == &file) ofFile.push_back(&slots[static_cast<size_t>(i)]);
  std::sort(ofFile.begin(), ofFile.end(), [](const PageSlot* a, const PageSlot* b) { return a->Page < b->Page; });
  std::vector<PageSlot*> changed;
  for (PageSlot* slot : ofFile)
    if (slot->Changed) changed.push_back(slot);
  WritePagesInOrder(file, changed);
  for (PageSlot* slot : ofFile) Forget(*slot);
}

// Runs of changed pages that follow one another go to the disk in one
// transfer of up to this many bytes.
constexpr size_t kWriteRunBytes = 64 * 1024;

void WritePagesInOrder(DataFileControl& file, std::span<PageSlot* const> pages) {
  if (pages.empty()) return;
  OperationScope scope("PutRec");
  const size_t length = file.RecordLength;
  std::vector<uint8_t> run(std::max(kWriteRunBytes / length, size_t{1}) * length);
  int32_t runStart = 0, runCount = 0;
  auto writeRun = [&] {
    if (runCount == 1) WriteRecord(file, runStart, {run.data(), length});
    if (runCount > 1) WriteRecords(file, runStart, runCount, run.data());
    runCount = 0;
  };
  for (PageSlot* slot : pages) {
    assert(slot->Owner == &file && slot->Changed);
    assert(runCount == 0 || slot->Page > runStart + runCount - 1);
    if (runCount > 0 && (slot->Page != runStart + runCount || static_cast<size_t>(runCount + 1) * length > run.size()))
      writeRun();
    if (runCount == 0) runStart = slot->Page;
    std::memcpy(run.data() + static_cast<size_t>(runCount) * length, slot->Bytes, length);
    ++runCount;
    slot->Changed = false;
  }
  writeRun();
}

int PagesHeld() { return pagesHeld; }

}  // namespace detail
}  // namespace store
