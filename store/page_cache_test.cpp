// The page cache at the sizes it can have: held to its first slots (as
// when no more memory can be had), one chunk beyond them, and free to grow
// to its bound.  The same work on both indexes must leave the same bytes
// in both files after every flush, and the cache must hold no more pages
// than it has room for nor than the files have.
#include <gtest/gtest.h>

#include <new>
#include <random>
#include <string>
#include <vector>

#include "store/indexed_files.h"
#include "store/page_cache.h"
#include "store/store_test_support.h"

namespace store {
namespace {

using testing::ReadBytes;

constexpr size_t kChunkLength = static_cast<size_t>(kPageSlotsPerChunk) * kMaxPageLength;
constexpr int kNoLimit = -1;

int chunksAllowed = kNoLimit;
int chunksGiven = 0;

void* AllocateLimited(size_t bytes) {
  if (bytes == kChunkLength) {
    if (chunksAllowed != kNoLimit && chunksGiven >= chunksAllowed) return nullptr;
    ++chunksGiven;
  }
  return ::operator new(bytes, std::nothrow);
}

// Pages of the tree in an index file: records past the header that are
// not on the free list.
int LivePages(const IndexControl& index) { return FileRecordCount(index) - 1 - index.File.FreeCount; }

struct Snapshot {
  std::vector<uint8_t> Names;
  std::vector<uint8_t> Numbers;
  bool operator==(const Snapshot&) const = default;
};

class PageCacheTest : public testing::FilesTest {
 protected:
  void TearDown() override {
    AllocateWorkingSet = original_;
    chunksAllowed = kNoLimit;
    StartAccessLayer();
    testing::FilesTest::TearDown();
  }

  // Adds, deletes and finds keys in a name and a number index, flushing
  // both every so often; the bytes of both files after each flush.
  std::vector<Snapshot> RunWork(int allowed, const std::string& prefix) {
    chunksAllowed = allowed;
    chunksGiven = 0;
    AllocateWorkingSet = AllocateLimited;
    StartAccessLayer();
    IndexControl names, numbers;
    MakeIndex(names, prefix + ".NAM", 15, true);
    MakeIndex(numbers, prefix + ".NBR", 4, false);
    std::mt19937 random(20261225);
    std::vector<std::pair<std::string, std::string>> added;
    std::vector<Snapshot> snapshots;
    const int mostSlots = allowed == kNoLimit ? kMostPageSlots : kPageSlots + allowed * kPageSlotsPerChunk;
    for (int step = 1; step <= 16000; ++step) {
      static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      std::string number(4, ' ');
      for (char& c : number) c = kChars[random() % 36];
      std::string name = "MEMBER" + std::to_string(random() % 3000);
      std::string key = number;
      AddKey(numbers, step, key);
      key = name;
      AddKey(names, step, key);
      added.push_back({name, number});
      if (step % 5 == 0) {
        const auto& [oldName, oldNumber] = added[random() % added.size()];
        int32_t record = 0;
        key = oldNumber;
        DeleteKey(numbers, record, key);
        key = oldName;
        FindKey(names, record, key);
        if (AccessOK) DeleteKey(names, record, key);
      }
      EXPECT_LE(detail::PagesHeld(), mostSlots);
      EXPECT_LE(detail::PagesHeld(), LivePages(names) + LivePages(numbers));
      if (step % 4000 == 0) {
        FlushIndex(names);
        FlushIndex(numbers);
        EXPECT_EQ(detail::PagesHeld(), 0);
        snapshots.push_back({ReadBytes(prefix + ".NAM"), ReadBytes(prefix + ".NBR")});
      }
    }
    CloseIndex(names);
    CloseIndex(numbers);
    testing::CheckIndexFile(prefix + ".NAM", 15, true);
    testing::CheckIndexFile(prefix + ".NBR", 4, false);
    return snapshots;
  }

  void* (*original_)(size_t) = AllocateWorkingSet;
};

TEST_F(PageCacheTest, FilesAfterEachFlushAreTheSameAtEverySizeOfTheCache) {
  const std::vector<Snapshot> firstSlotsOnly = RunWork(0, "FIRST");
  ASSERT_EQ(firstSlotsOnly.size(), 4u);
  // The work needs more pages than the first slots and one chunk hold, and
  // fewer than the bound, so that the smaller caches evict and the largest
  // does not.
  ASSERT_GT(firstSlotsOnly.back().Names.size() / 1733, static_cast<size_t>(kPageSlots + kPageSlotsPerChunk));
  ASSERT_LT(firstSlotsOnly.back().Names.size() / 1733 + firstSlotsOnly.back().Numbers.size() / 941,
            static_cast<size_t>(kMostPageSlots));
  for (int allowed : {1, kNoLimit}) {
    SCOPED_TRACE(allowed);
    const std::vector<Snapshot> snapshots = RunWork(allowed, "GROWN" + std::to_string(allowed + 1));
    ASSERT_EQ(snapshots.size(), firstSlotsOnly.size());
    for (size_t i = 0; i < snapshots.size(); ++i) EXPECT_TRUE(snapshots[i] == firstSlotsOnly[i]) << "flush " << i;
  }
}

// The cache grows only while the files have more pages to hold: a small
// index takes no more slots than it has pages.
TEST_F(PageCacheTest, HoldsNoMoreSlotsThanTheFilesHavePages) {
  StartAccessLayer();
  IndexControl names;
  MakeIndex(names, "SMALL.NAM", 15, true);
  for (int i = 1; i <= 5000; ++i) {
    std::string key = "NAME" + std::to_string(i * 7919 % 5000);
    AddKey(names, i, key);
  }
  const int pages = LivePages(names);
  ASSERT_GT(pages, kPageSlots);
  EXPECT_EQ(detail::PagesHeld(), pages);
  const int chunks = (pages - kPageSlots + kPageSlotsPerChunk - 1) / kPageSlotsPerChunk;
  EXPECT_EQ(detail::PageSlotsReserved(), kPageSlots + chunks * kPageSlotsPerChunk);
  CloseIndex(names);
  EXPECT_EQ(detail::PagesHeld(), 0);
}

}  // namespace
}  // namespace store
