// The check that the account indexes are in step with the data file (see
// index_step_check.h).
#include "store/index_step_check.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "store/account_record.h"
#include "store/data_file.h"
#include "store/index_file.h"
#include "store/index_page.h"
#include "store/little_endian.h"
#include "store/working_set.h"

namespace store {

namespace {

using detail::PageFormat;

// The keys of every record of the data file, as MakeKey gives them; empty
// where the record holds no account.
struct DataKeys {
  int32_t Records = 0;
  int64_t Accounts = 0;
  std::vector<bool> IsAccount;
  std::vector<char> Names;    // kNameKeyLength per record
  std::vector<char> Numbers;  // kNumberKeyLength per record

  std::string_view Name(int32_t r) const {
    return {Names.data() + static_cast<size_t>(r) * kNameKeyLength, kNameKeyLength};
  }
  std::string_view Number(int32_t r) const {
    return {Numbers.data() + static_cast<size_t>(r) * kNumberKeyLength, kNumberKeyLength};
  }
};

void PutKey(std::vector<char>& keys, int32_t r, size_t length, const std::string& key) {
  std::memcpy(keys.data() + static_cast<size_t>(r) * length, key.data(), std::min(key.size(), length));
}

DataKeys ReadDataKeys() {
  DataKeys keys;
  keys.Records = FileRecordCount(AccountDataFile);
  keys.IsAccount.assign(static_cast<size_t>(keys.Records), false);
  keys.Names.assign(static_cast<size_t>(keys.Records) * kNameKeyLength, ' ');
  keys.Numbers.assign(static_cast<size_t>(keys.Records) * kNumberKeyLength, ' ');
  std::array<uint8_t, kAccountRecordSize> record{};
  for (int32_t r = 1; r < keys.Records; ++r) {
    GetRec(AccountDataFile, r, record);
    if (GetInt32(record.data()) != 0) continue;
    keys.IsAccount[static_cast<size_t>(r)] = true;
    ++keys.Accounts;
    PutKey(keys.Names, r, kNameKeyLength, AccountKey(record, kNameKeyKind));
    PutKey(keys.Numbers, r, kNumberKeyLength, AccountKey(record, kNumberKeyKind));
  }
  return keys;
}

// One walk of an index tree in key order, reading each page once.
struct TreeWalk {
  const IndexControl& Index;
  PageFormat Format;
  int32_t Records;
  std::vector<bool> Taken;  // pages of the tree and free records met
  std::array<std::vector<uint8_t>, kMaxTreeDepth> Pages;
  int LeafDepth = -1;
  bool HasPrevious = false;
  std::string PreviousKey;
  int32_t PreviousRecord = 0;
  int64_t Entries = 0;

  explicit TreeWalk(const IndexControl& index)
      : Index(index),
        Format(detail::FormatFor(index.KeyLength)),
        Records(FileRecordCount(index)),
        Taken(static_cast<size_t>(std::max(Records, 0)), false) {}

  // Record n of the index file, unless it is outside the file or taken.
  bool Take(int32_t n) {
    if (n < 1 || n >= Records || Taken[static_cast<size_t>(n)]) return false;
    Taken[static_cast<size_t>(n)] = true;
    return true;
  }

  bool ReadPage(int32_t n, std::vector<uint8_t>& page) const {
    page.resize(Index.File.RecordLength);
    off_t at = static_cast<off_t>(n) * Index.File.RecordLength;
    return ::pread(Index.File.Fd, page.data(), page.size(), at) == static_cast<ssize_t>(page.size());
  }

  // The entry follows the one before in key order.
  bool InOrder(std::string_view key, int32_t record) {
    if (HasPrevious) {
      int c = detail::CompareKeys(PreviousKey, key);
      if (c > 0 || (c == 0 && (!Index.AllowDuplicates || PreviousRecord >= record))) return false;
    }
    HasPrevious = true;
    PreviousKey.assign(key);
    PreviousRecord = record;
    return true;
  }

  template <typename EntryCheck>
  bool WalkPage(int32_t n, int depth, const EntryCheck& entryFits) {
    if (depth >= kMaxTreeDepth || !Take(n)) return false;
    std::vector<uint8_t>& page = Pages[static_cast<size_t>(depth)];
    if (!ReadPage(n, page)) return false;
    const int count = detail::ItemCount(page.data());
    if (count < (depth == 0 ? 1 : kOrder) || count > kPageItems) return false;
    const bool leaf = detail::IsLeaf(page.data());
    if (leaf) {
      if (LeafDepth < 0) LeafDepth = depth;
      if (LeafDepth != depth) return false;
    } else if (!WalkPage(detail::LeftPageRef(page.data()), depth + 1, entryFits)) {
      return false;
    }
    for (int i = 1; i <= count; ++i) {
      // The page buffer of this depth is not touched below it.
      const uint8_t* item = detail::Item(page.data(), Format, i);
      if (item[detail::kItemKeyOffset] > Index.KeyLength) return false;
      if (leaf != (detail::ChildRef(item) == 0)) return false;
      std::string_view key = detail::KeyOf(item, Format);
      int32_t record = detail::RecordRef(item);
      if (!InOrder(key, record) || !entryFits(key, record)) return false;
      ++Entries;
      if (!leaf && !WalkPage(detail::ChildRef(item), depth + 1, entryFits)) return false;
    }
    return true;
  }

  // The free list takes the records the tree does not, each once.
  bool FreeListTakesTheRest() {
    for (int32_t n = Index.File.FreeListHead; n != -1;) {
      if (!Take(n)) return false;
      uint8_t link[4];
      if (::pread(Index.File.Fd, link, sizeof link, static_cast<off_t>(n) * Index.File.RecordLength) != 4) return false;
      n = GetInt32(link);
    }
    return std::count(Taken.begin() + std::min<int32_t>(Records, 1), Taken.end(), false) == 0;
  }
};

// The walk of one index; every entry must refer to an account with its
// key.  The number of entries, or -1 when the index is out of step.
template <typename KeyOfRecord>
int64_t WalkIndex(const IndexControl& index, const DataKeys& keys, const KeyOfRecord& keyOf) {
  TreeWalk walk(index);
  auto fits = [&](std::string_view key, int32_t record) {
    return record >= 1 && record < keys.Records && keys.IsAccount[static_cast<size_t>(record)] && keyOf(record) == key;
  };
  if (index.RootPage != 0 && !walk.WalkPage(index.RootPage, 0, fits)) return -1;
  if (!walk.FreeListTakesTheRest()) return -1;
  return walk.Entries;
}

int64_t DistinctNumbers(const DataKeys& keys) {
  std::vector<uint32_t> numbers;
  numbers.reserve(static_cast<size_t>(keys.Accounts));
  for (int32_t r = 1; r < keys.Records; ++r) {
    if (!keys.IsAccount[static_cast<size_t>(r)]) continue;
    std::string_view number = keys.Number(r);
    uint32_t packed = 0;
    for (char c : number) packed = packed << 8 | static_cast<uint8_t>(c);
    numbers.push_back(packed);
  }
  std::sort(numbers.begin(), numbers.end());
  return std::unique(numbers.begin(), numbers.end()) - numbers.begin();
}

}  // namespace

bool IndexesInStep() {
  const DataKeys keys = ReadDataKeys();
  int64_t names = WalkIndex(NameIndex, keys, [&](int32_t r) { return keys.Name(r); });
  if (names != keys.Accounts) return false;
  int64_t numbers = WalkIndex(NumberIndex, keys, [&](int32_t r) { return keys.Number(r); });
  return numbers == DistinctNumbers(keys);
}

}  // namespace store
