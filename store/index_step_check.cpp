// The log-on check of the account files (see index_step_check.h).
#include "store/index_step_check.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "host/io.h"
#include "store/account_record.h"
#include "store/index_page.h"
#include "store/index_walk.h"
#include "store/little_endian.h"
#include "store/record_file.h"

namespace store {

namespace {

using detail::PageFormat;

// Records read from the data file in one transfer: a block that stays in
// the processor's cache while its records are looked at.
constexpr int32_t kBlockRecords = 84;

uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  return x ^ (x >> 33);
}

// The hash of one pair (record, key); keys are at most 15 bytes.
uint64_t PairHash(uint64_t salt, int32_t record, std::string_view key) {
  uint64_t words[2] = {0, 0};
  std::memcpy(words, key.data(), std::min(key.size(), sizeof words));
  uint64_t h = Mix(salt ^ (static_cast<uint64_t>(static_cast<uint32_t>(record)) << 8) ^ key.size());
  h = Mix(h ^ words[0]);
  return Mix(h ^ words[1]);
}

struct FileSize {
  bool Known = false;
  off_t Bytes = 0;
};

FileSize SizeOf(int fd) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return {};
  return {true, status.st_size};
}

int32_t RecordsIn(off_t bytes, off_t recordLength) {
  return static_cast<int32_t>(std::min<off_t>(bytes / recordLength, INT32_MAX));
}

// Calls visit(r, bytes) for every record r from 1 on of the data file, in
// order; false when a read fails.
template <typename Visit>
bool ScanData(int fd, int32_t records, const Visit& visit) {
  std::vector<uint8_t> block(static_cast<size_t>(kBlockRecords) * kAccountRecordSize);
  for (int32_t first = 1; first < records; first += kBlockRecords) {
    const int32_t count = std::min(kBlockRecords, records - first);
    const off_t at = static_cast<off_t>(first) * kAccountRecordLength;
    if (!host::ReadAllAt(fd, {block.data(), static_cast<size_t>(count) * kAccountRecordSize}, at)) return false;
    for (int32_t i = 0; i < count; ++i) visit(first + i, block.data() + static_cast<size_t>(i) * kAccountRecordSize);
  }
  return true;
}

std::span<const uint8_t, kAccountRecordSize> RecordBytes(const uint8_t* bytes) {
  return std::span<const uint8_t, kAccountRecordSize>(bytes, kAccountRecordSize);
}

// What one read of the data file gives.
struct DataScan {
  bool Read = false;
  int32_t Records = 0;
  int64_t Accounts = 0;
  int64_t FreeRecords = 0;
  int64_t DamagedRecords = 0;
  std::vector<int32_t> FirstDamagedRecords;
  uint64_t NameSum = 0;
  uint64_t NumberSum = 0;
};

DataScan ScanAccounts(int fd, int32_t records, uint64_t salt) {
  DataScan scan;
  scan.Records = records;
  char name[kNameKeyLength], number[kNumberKeyLength];
  scan.Read = ScanData(fd, records, [&](int32_t r, const uint8_t* bytes) {
    const int32_t status = GetInt32(bytes);
    if (status == -1 || (status >= 1 && status < records)) {
      ++scan.FreeRecords;
      return;
    }
    if (status != 0) {
      if (scan.FirstDamagedRecords.size() < StepFindings::kDamagedRecordsNamed) scan.FirstDamagedRecords.push_back(r);
      ++scan.DamagedRecords;
      return;
    }
    ++scan.Accounts;
    PutAccountKey(RecordBytes(bytes), kNameKeyKind, name);
    PutAccountKey(RecordBytes(bytes), kNumberKeyKind, number);
    scan.NameSum += PairHash(salt, r, {name, sizeof name});
    scan.NumberSum += PairHash(salt, r, {number, sizeof number});
  });
  return scan;
}

// The chain from head runs through free records to its end, count long:
// its length, or -1 when it does not.  A chain longer than there are free
// records runs in a loop.
int64_t SoundFreeListLength(int fd, int32_t records, int32_t head, int32_t count, int64_t freeRecords) {
  int64_t length = 0;
  for (int32_t n = head; n != -1;) {
    if (n < 1 || n >= records || ++length > freeRecords) return -1;
    uint8_t link[4];
    if (!host::ReadAllAt(fd, link, static_cast<off_t>(n) * kAccountRecordLength)) return -1;
    n = GetInt32(link);
    if (n == 0) return -1;  // the record holds an account
  }
  return length == count ? length : -1;
}

// An index file as its header and size give it, mapped into memory for
// reading where the system allows (its pages are then read without a
// call each), else read page by page.
struct IndexFile {
  int Fd = -1;
  int KeyLength = 0;
  bool AllowDuplicates = false;
  PageFormat Format{};
  size_t PageLength = 0;
  int32_t Records = 0;
  int32_t Root = 0;
  int32_t FreeListHead = -1;
  const uint8_t* Map = nullptr;
  size_t MapLength = 0;

  IndexFile() = default;
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;
  ~IndexFile() {
    if (Map != nullptr) ::munmap(const_cast<uint8_t*>(Map), MapLength);
  }

  // Record n (inside the file), from the map or read into buffer; nullptr
  // when it cannot be read.
  const uint8_t* Page(int32_t n, std::vector<uint8_t>& buffer) const {
    const off_t at = static_cast<off_t>(n) * static_cast<off_t>(PageLength);
    if (Map != nullptr) return Map + at;
    buffer.resize(PageLength);
    return host::ReadAllAt(Fd, buffer, at) ? buffer.data() : nullptr;
  }
};

bool ReadIndexFile(int fd, int keyLength, bool allowDuplicates, IndexFile& file) {
  if (fd < 0) return false;
  uint8_t header[kHeaderFieldsLength];
  FileSize size = SizeOf(fd);
  const int pageLength = detail::PageLengthFor(keyLength);
  if (!size.Known || !host::ReadAllAt(fd, header, 0) || GetUint16(header + 12) != pageLength) return false;
  file.Fd = fd;
  file.KeyLength = keyLength;
  file.AllowDuplicates = allowDuplicates;
  file.Format = detail::FormatFor(keyLength);
  file.PageLength = static_cast<size_t>(pageLength);
  file.Records = RecordsIn(size.Bytes, pageLength);
  file.Root = GetInt32(header + 8);
  file.FreeListHead = GetInt32(header + 0);
  const size_t length = static_cast<size_t>(file.Records) * file.PageLength;
  void* map = length == 0 ? MAP_FAILED : ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  if (map != MAP_FAILED) {
    file.Map = static_cast<const uint8_t*>(map);
    file.MapLength = length;
  }
  return true;
}

// One walk of an index tree in key order, reading each page once; each
// entry goes to onEntry(key, record).  An entry out of order is noted and
// the walk goes on, so that every entry is seen; a page that cannot be
// taken ends it.
template <typename OnEntry>
struct TreeWalk {
  const IndexFile& File;
  OnEntry& EntryTaken;
  std::vector<bool> Taken;  // pages of the tree and free records met
  std::array<std::vector<uint8_t>, kMaxTreeDepth> Pages;
  int LeafDepth = -1;
  bool InOrder = true;
  bool HasPrevious = false;
  std::array<char, kMaxKeyLen> PreviousKey{};
  size_t PreviousLength = 0;
  int32_t PreviousRecord = 0;
  int64_t Entries = 0;

  TreeWalk(const IndexFile& file, OnEntry& onEntry)
      : File(file), EntryTaken(onEntry), Taken(static_cast<size_t>(std::max(file.Records, 0)), false) {}

  // Record n of the index file, unless it is outside the file or taken.
  bool Take(int32_t n) {
    if (n < 1 || n >= File.Records || Taken[static_cast<size_t>(n)]) return false;
    Taken[static_cast<size_t>(n)] = true;
    return true;
  }

  void NoteOrder(std::string_view key, int32_t record) {
    if (HasPrevious) {
      int c = detail::CompareKeys({PreviousKey.data(), PreviousLength}, key);
      if (c > 0 || (c == 0 && (!File.AllowDuplicates || PreviousRecord >= record))) InOrder = false;
    }
    HasPrevious = true;
    std::memcpy(PreviousKey.data(), key.data(), key.size());
    PreviousLength = key.size();
    PreviousRecord = record;
  }

  bool WalkPage(int32_t n, int depth) {
    if (depth >= kMaxTreeDepth || !Take(n)) return false;
    // The page buffer of this depth is not touched below it.
    const uint8_t* page = File.Page(n, Pages[static_cast<size_t>(depth)]);
    if (page == nullptr) return false;
    const int count = detail::ItemCount(page);
    if (count < (depth == 0 ? 1 : kOrder) || count > kPageItems) return false;
    const bool leaf = detail::IsLeaf(page);
    if (leaf) {
      if (LeafDepth < 0) LeafDepth = depth;
      if (LeafDepth != depth) return false;
    } else if (!WalkPage(detail::LeftPageRef(page), depth + 1)) {
      return false;
    }
    for (int i = 1; i <= count; ++i) {
      const uint8_t* item = detail::Item(page, File.Format, i);
      if (item[detail::kItemKeyOffset] > File.KeyLength) return false;
      if (leaf != (detail::ChildRef(item) == 0)) return false;
      std::string_view key = detail::KeyOf(item, File.Format);
      int32_t record = detail::RecordRef(item);
      NoteOrder(key, record);
      EntryTaken(key, record);
      ++Entries;
      if (!leaf && !WalkPage(detail::ChildRef(item), depth + 1)) return false;
    }
    return true;
  }

  // The free list takes the records the tree does not, each once.
  bool FreeListTakesTheRest() {
    std::vector<uint8_t> buffer;
    for (int32_t n = File.FreeListHead; n != -1;) {
      if (!Take(n)) return false;
      const uint8_t* record = File.Page(n, buffer);
      if (record == nullptr) return false;
      n = GetInt32(record);
    }
    return std::count(Taken.begin() + std::min<int32_t>(File.Records, 1), Taken.end(), false) == 0;
  }

  // The whole tree and the free list; false when the index is no sound
  // tree or its entries are out of order.
  bool Run() {
    if (File.Root != 0 && !WalkPage(File.Root, 0)) return false;
    return FreeListTakesTheRest() && InOrder;
  }
};

// The sum of an index's entries that refer into the data file, and the
// count of those that refer past its end.
struct EntrySum {
  uint64_t Seed;
  int32_t DataRecords;
  uint64_t Sum = 0;
  int64_t PastEnd = 0;
  bool RecordsValid = true;

  void operator()(std::string_view key, int32_t record) {
    if (record >= DataRecords) {
      ++PastEnd;
    } else if (record < 1) {
      RecordsValid = false;
    } else {
      Sum += PairHash(Seed, record, key);
    }
  }
};

struct IndexWalk {
  bool Sound = false;
  int64_t Entries = 0;
  int64_t PastEnd = 0;
  uint64_t Sum = 0;
};

IndexWalk WalkIndex(const IndexFile& file, uint64_t salt, int32_t dataRecords) {
  EntrySum sum{salt, dataRecords};
  TreeWalk<EntrySum> walk(file, sum);
  IndexWalk result;
  result.Sound = walk.Run() && sum.RecordsValid;
  result.Entries = walk.Entries;
  result.PastEnd = sum.PastEnd;
  result.Sum = sum.Sum;
  return result;
}

uint32_t PackedNumber(const char* key) {
  uint32_t packed = 0;
  for (int i = 0; i < kNumberKeyLength; ++i) packed = packed << 8 | static_cast<uint8_t>(key[i]);
  return packed;
}

// A number index with fewer entries than accounts: every entry refers to
// an account of its key and every account's envelope number is held.
bool NumberEntriesMatchAccounts(const IndexFile& numbers, int dataFd, int32_t dataRecords, int64_t entries) {
  std::vector<std::pair<uint32_t, int32_t>> table;
  table.reserve(static_cast<size_t>(entries));
  bool whole = true;
  auto collect = [&](std::string_view key, int32_t record) {
    if (key.size() != static_cast<size_t>(kNumberKeyLength)) whole = false;
    else table.emplace_back(PackedNumber(key.data()), record);
  };
  TreeWalk<decltype(collect)> walk(numbers, collect);
  if (!walk.Run() || !whole) return false;
  // Strictly ascending keys: the table is sorted.
  int64_t matched = 0;
  bool allHeld = true;
  char key[kNumberKeyLength];
  bool read = ScanData(dataFd, dataRecords, [&](int32_t r, const uint8_t* bytes) {
    if (GetInt32(bytes) != 0) return;
    PutAccountKey(RecordBytes(bytes), kNumberKeyKind, key);
    const uint32_t packed = PackedNumber(key);
    auto at = std::lower_bound(table.begin(), table.end(), std::make_pair(packed, INT32_MIN));
    if (at == table.end() || at->first != packed) allHeld = false;
    else if (at->second == r) ++matched;
  });
  return read && allHeld && matched == static_cast<int64_t>(table.size());
}

}  // namespace

StepFindings CheckAccountFilesStep(int dataFd, int nameFd, int numberFd) {
  StepFindings findings;
  uint8_t header[kHeaderFieldsLength];
  FileSize size = SizeOf(dataFd);
  if (!size.Known || !host::ReadAllAt(dataFd, header, 0)) {
    findings.FreeListSound = false;
    return findings;
  }
  findings.DataCutShort = size.Bytes % kAccountRecordLength != 0;
  const int32_t records = RecordsIn(size.Bytes, kAccountRecordLength);
  const uint64_t salt = std::random_device{}() * 0x9e3779b97f4a7c15ULL ^ std::random_device{}();
  const DataScan data = ScanAccounts(dataFd, records, salt);
  if (!data.Read) {
    findings.FreeListSound = false;
    return findings;
  }
  const int64_t listed =
      SoundFreeListLength(dataFd, records, GetInt32(header + 0), GetInt32(header + 4), data.FreeRecords);
  findings.FreeListSound = listed >= 0;
  if (findings.FreeListSound) findings.RecordsOffList = data.FreeRecords - listed;
  findings.DamagedRecords = data.DamagedRecords;
  findings.FirstDamagedRecords = data.FirstDamagedRecords;

  IndexFile names, numbers;
  if (ReadIndexFile(nameFd, kNameKeyLength, true, names)) {
    IndexWalk walk = WalkIndex(names, salt, records);
    findings.AccountsGone = std::max(findings.AccountsGone, walk.PastEnd);
    findings.NameIndexInStep =
        walk.Sound && walk.PastEnd == 0 && walk.Entries == data.Accounts && walk.Sum == data.NameSum;
  }
  if (ReadIndexFile(numberFd, kNumberKeyLength, false, numbers)) {
    IndexWalk walk = WalkIndex(numbers, salt, records);
    findings.AccountsGone = std::max(findings.AccountsGone, walk.PastEnd);
    if (walk.Sound && walk.PastEnd == 0) {
      if (walk.Entries == data.Accounts) findings.NumberIndexInStep = walk.Sum == data.NumberSum;
      else if (walk.Entries < data.Accounts)
        findings.NumberIndexInStep = NumberEntriesMatchAccounts(numbers, dataFd, records, walk.Entries);
    }
  }
  return findings;
}

}  // namespace store
