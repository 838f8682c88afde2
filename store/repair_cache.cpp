// The page cache of an index being rebuilt (see repair_cache.h).
#include "store/repair_cache.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "host/run_time_errors.h"
#include "store/access_error.h"

namespace store::detail {

// Keeps the pages of up to two index files in memory and finds them through a table for each file
// that maps page numbers to slots. A fetch or a new page first looks for a held slot; failing
// that, Claim takes a free one, adds a chunk or writes back old pages to free some. Changes stay
// in memory until then or until RepairWriteBackPages. Slots, chunks and the use clock are shared
// by both files, and a file must be held before its pages are asked for.
size_t RepairCacheBytes = 16 * 1024 * 1024;

namespace {

constexpr int kPagesPerChunk = 256;
constexpr size_t kChunkBytes = static_cast<size_t>(kPagesPerChunk) * kMaxPageLength;
// Pages used this recently are never written back to make room: callers
// may still hold them.
constexpr uint64_t kRecentUses = 2 * kPageSlots;

struct HeldFile {
  DataFileControl* File = nullptr;
  std::vector<int32_t> SlotOf;  // by page number: the slot holding it, or -1
};

std::array<HeldFile, 2> held;
std::deque<PageSlot> slots;  // a deque, so that a slot never moves
std::vector<int32_t> freeSlots;
std::vector<std::unique_ptr<uint8_t[]>> chunks;
uint64_t useClock = 0;

HeldFile* HeldFor(const DataFileControl& file) {
  for (HeldFile& h : held)
    if (h.File == &file) return &h;
  return nullptr;
}

HeldFile& RequireHeld(const DataFileControl& file) {
  HeldFile* h = HeldFor(file);
  if (h == nullptr) FatalError(host::kRangeCheckError, file.FileName, 0);
  return *h;
}

// Gives a reference to the page's table entry, growing the table with -1 as needed: page 5 in an
// empty table makes six entries. The reference lasts until the table grows again.
int32_t& SlotIndex(HeldFile& h, int32_t n) {
  if (n < 0) FatalError(host::kDiskReadError, h.File->FileName, n);
  if (static_cast<size_t>(n) >= h.SlotOf.size()) h.SlotOf.resize(static_cast<size_t>(n) + 1, -1);
  return h.SlotOf[static_cast<size_t>(n)];
}

void WriteSlot(PageSlot& slot) {
  OperationScope scope("PutRec");
  WriteRecord(*slot.Owner, slot.Page, {slot.Bytes, slot.Owner->RecordLength});
  slot.Changed = false;
}

// Drops the page without writing it, so a caller that wants its changes kept must write first. The
// page must be held, since its entry is used unchecked. The entry is a reference, so it goes to
// the free list before it is set to -1.
void Forget(HeldFile& h, int32_t n) {
  int32_t& index = h.SlotOf[static_cast<size_t>(n)];
  PageSlot& slot = slots[static_cast<size_t>(index)];
  slot.Owner = nullptr;
  slot.Changed = false;
  freeSlots.push_back(index);
  index = -1;
}

// Writes back, in page order, the pages not used lately, and frees their
// slots.
void WriteBackOldPages() {
  for (HeldFile& h : held) {
    if (h.File == nullptr) continue;
    for (size_t n = 0; n < h.SlotOf.size(); ++n) {
      if (h.SlotOf[n] < 0) continue;
      PageSlot& slot = slots[static_cast<size_t>(h.SlotOf[n])];
      // A page last used at 1000 stays until the clock reaches 1000 + kRecentUses; at exactly that
      // value it goes.
      if (slot.LastUse + kRecentUses > useClock) continue;
      if (slot.Changed) WriteSlot(slot);
      Forget(h, static_cast<int32_t>(n));
    }
  }
}

bool AddChunk() {
  if ((chunks.size() + 1) * kChunkBytes > RepairCacheBytes) return false;
  std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kChunkBytes]);
  if (!chunk) return false;
  for (int i = 0; i < kPagesPerChunk; ++i) {
    // The index of the new slot is the present slot count, which is why slots and freeSlots have
    // to be cleared together.
    freeSlots.push_back(static_cast<int32_t>(slots.size()));
    slots.push_back(PageSlot{nullptr, 0, false, 0, chunk.get() + static_cast<size_t>(i) * kMaxPageLength});
  }
  chunks.push_back(std::move(chunk));
  return true;
}

// The page must not be held yet, or its former slot would drop out of the table. The bytes are
// left as the last user had them; the caller reads or clears them.
PageSlot& Claim(DataFileControl& file, int32_t n) {
  HeldFile& h = RequireHeld(file);
  if (freeSlots.empty() && !AddChunk()) WriteBackOldPages();
  // Not even one chunk could be had.
  if (freeSlots.empty()) FatalError(kErrorNoPageStack, file.FileName, n);
  int32_t index = freeSlots.back();
  freeSlots.pop_back();
  SlotIndex(h, n) = index;
  PageSlot& slot = slots[static_cast<size_t>(index)];
  slot.Owner = &file;
  slot.Page = n;
  slot.Changed = false;
  slot.LastUse = ++useClock;
  return slot;
}

PageSlot* HeldSlot(const DataFileControl& file, int32_t n) {
  HeldFile* h = HeldFor(file);
  if (h == nullptr || n < 0 || static_cast<size_t>(n) >= h->SlotOf.size() || h->SlotOf[static_cast<size_t>(n)] < 0)
    return nullptr;
  return &slots[static_cast<size_t>(h->SlotOf[static_cast<size_t>(n)])];
}

void GiveBackMemoryWhenUnused() {
  for (const HeldFile& h : held)
    if (h.File != nullptr) return;
  slots.clear();
  freeSlots.clear();
  chunks.clear();
}

}  // namespace

void HoldInRepairCache(DataFileControl& file) {
  if (HeldFor(file) != nullptr) return;
  for (HeldFile& h : held) {
    if (h.File == nullptr) {
      h.File = &file;
      h.SlotOf.clear();
      return;
    }
  }
  // More than the two indexes at once: a fault of the caller.
  FatalError(host::kRangeCheckError, file.FileName, 0);
}

void ReleaseFromRepairCache(DataFileControl& file) {
  HeldFile* h = HeldFor(file);
  if (h == nullptr) return;
  // Must come before File is cleared, because the write-back looks the file up among those held.
  RepairWriteBackPages(file);
  h->File = nullptr;
  h->SlotOf = {};
  GiveBackMemoryWhenUnused();
}

bool IsInRepairCache(const DataFileControl& file) { return HeldFor(file) != nullptr; }

void ForgetRepairCache() {
  for (HeldFile& h : held) h = HeldFile{};
  GiveBackMemoryWhenUnused();
}

PageSlot& RepairFetchPage(DataFileControl& file, int32_t n) {
  if (PageSlot* slot = HeldSlot(file, n)) {
    slot->LastUse = ++useClock;
    return *slot;
  }
  OperationScope scope("GetRec");
  PageSlot& slot = Claim(file, n);
  ReadRecord(file, n, {slot.Bytes, file.RecordLength});
  return slot;
}

PageSlot& RepairNewPage(DataFileControl& file, int32_t n) {
  PageSlot* slot = HeldSlot(file, n);
  if (slot == nullptr) slot = &Claim(file, n);
  slot->LastUse = ++useClock;
  std::fill(slot->Bytes, slot->Bytes + file.RecordLength, uint8_t{0});
  // Nothing was read from the file, so the zeroed page has to be marked or it would never reach
  // the disk.
  slot->Changed = true;
  return *slot;
}

bool IsRepairPageCached(const DataFileControl& file, int32_t n) { return HeldSlot(file, n) != nullptr; }

void RepairDropPage(const DataFileControl& file, int32_t n) {
  if (HeldSlot(file, n) != nullptr) Forget(*HeldFor(file), n);
}

void RepairWriteBackPages(DataFileControl& file) {
  HeldFile& h = RequireHeld(file);
  std::vector<PageSlot*> changed;
  for (int32_t index : h.SlotOf)
    if (index >= 0 && slots[static_cast<size_t>(index)].Changed) changed.push_back(&slots[static_cast<size_t>(index)]);
  // The table runs by page number, so the list is already in page order. The slots are freed
  // afterwards, since this call works on pointers to them.
  WritePagesInOrder(file, changed);
  for (size_t n = 0; n < h.SlotOf.size(); ++n)
    if (h.SlotOf[n] >= 0) Forget(h, static_cast<int32_t>(n));
}

}  // namespace store::detail
