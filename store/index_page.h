// The pages of an index file: their format and its numbers.  Every record
// from 1 on is a page of the B-tree or a free record; RecordLength =
// 5 + 72 * (key length + 9), which is 1733 for key length 15 and 941 for
// key length 4.
//
// Page:
//   offset                 width       field
//        0                     1       ItemCount    0..72, items in use
//        1                     4       LeftPageRef  page of the keys before item 1; 0 in a leaf
//        5 + (i-1)*ItemSize    ItemSize item i, i = 1..72 (only 1..ItemCount mean anything)
//
// Item (ItemSize = key length + 9: 24 bytes for key length 15, 13 for 4):
//        0                     4       RecordRef    data-file record of the entry
//        4                     4       ChildRef     page of the keys after this item and
//                                                   before the next; 0 in a leaf
//        8          1 + key length     KeyText      CountedText: length byte, then the key
//
// The tree is of order 36: every page but the root holds 36 to 72 items.
//
// Keys compare byte by byte, unsigned; a key that is a prefix of another
// sorts first.  Where equal keys are allowed, entries with equal keys are
// ordered by RecordRef.
//
// Invariants of the functions below, asserted: an item index lies within
// the items in use (or one past them, for an insert), and a page takes an
// item only while it is not full.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/little_endian.h"

namespace store {

// The order of the tree: the fewest items of a page other than the root.
constexpr int kOrder = 36;
// The most items of a page.
constexpr int kPageItems = 2 * kOrder;
// The longest key of an index.
constexpr int kMaxKeyLen = 15;

namespace detail {

constexpr int kPageHeaderLength = 5;
constexpr int kItemKeyOffset = 8;
// RecordRef, ChildRef and the key's length byte.
constexpr int kItemHeadLength = kItemKeyOffset + 1;
constexpr int kMaxItemSize = kItemHeadLength + kMaxKeyLen;

}  // namespace detail

// The page of the longest key: the room of every slot of the page cache.
constexpr int kMaxPageLength = detail::kPageHeaderLength + kPageItems * detail::kMaxItemSize;

namespace detail {

struct PageFormat {
  int KeyLength;
  int ItemSize;
};

inline PageFormat FormatFor(int keyLength) { return {keyLength, keyLength + kItemHeadLength}; }
inline int PageLengthFor(int keyLength) { return kPageHeaderLength + kPageItems * (keyLength + kItemHeadLength); }

inline int ItemCount(const uint8_t* page) { return page[0]; }
inline void SetItemCount(uint8_t* page, int count) { page[0] = static_cast<uint8_t>(count); }
inline int32_t LeftPageRef(const uint8_t* page) { return GetInt32(page + 1); }
inline void SetLeftPageRef(uint8_t* page, int32_t ref) { PutInt32(page + 1, ref); }
inline bool IsLeaf(const uint8_t* page) { return LeftPageRef(page) == 0; }

inline uint8_t* Item(uint8_t* page, const PageFormat& format, int i) {
  return page + kPageHeaderLength + (i - 1) * format.ItemSize;
}
inline const uint8_t* Item(const uint8_t* page, const PageFormat& format, int i) {
  return page + kPageHeaderLength + (i - 1) * format.ItemSize;
}

inline int32_t RecordRef(const uint8_t* item) { return GetInt32(item); }
inline int32_t ChildRef(const uint8_t* item) { return GetInt32(item + 4); }
inline void SetChildRef(uint8_t* item, int32_t ref) { PutInt32(item + 4, ref); }

// The key of an item; a length byte beyond the key length is taken as the
// key length, so a damaged page is never read past its item.
inline std::string_view KeyOf(const uint8_t* item, const PageFormat& format) {
  size_t length = std::min<size_t>(item[kItemKeyOffset], static_cast<size_t>(format.KeyLength));
  return {reinterpret_cast<const char*>(item + kItemKeyOffset + 1), length};
}

// The page below child c: 0 is LeftPageRef, i is item i's ChildRef.
inline int32_t ChildOf(const uint8_t* page, const PageFormat& format, int c) {
  return c == 0 ? LeftPageRef(page) : ChildRef(Item(page, format, c));
}

inline void FillItem(uint8_t* item, const PageFormat& format, int32_t recordRef, int32_t childRef,
                     std::string_view key) {
  std::memset(item, 0, static_cast<size_t>(format.ItemSize));
  PutInt32(item, recordRef);
  PutInt32(item + 4, childRef);
  item[kItemKeyOffset] = static_cast<uint8_t>(key.size());
  std::memcpy(item + kItemKeyOffset + 1, key.data(), key.size());
}

// Copies count items from item from of one page to item to of another.
inline void CopyItems(uint8_t* toPage, int to, const uint8_t* fromPage, int from, int count,
                      const PageFormat& format) {
  if (count > 0)
    std::memmove(Item(toPage, format, to), Item(fromPage, format, from),
                 static_cast<size_t>(count * format.ItemSize));
}

// Makes room at item i (1..count+1) and copies the item there.
inline void InsertItem(uint8_t* page, const PageFormat& format, int i, const uint8_t* item) {
  int count = ItemCount(page);
  assert(count < kPageItems && "a page takes an item only while it is not full");
  assert(i >= 1 && i <= count + 1);
  CopyItems(page, i + 1, page, i, count - i + 1, format);
  std::memcpy(Item(page, format, i), item, static_cast<size_t>(format.ItemSize));
  SetItemCount(page, count + 1);
}

inline void RemoveItem(uint8_t* page, const PageFormat& format, int i) {
  int count = ItemCount(page);
  assert(i >= 1 && i <= count);
  CopyItems(page, i, page, i + 1, count - i, format);
  SetItemCount(page, count - 1);
}

inline int CompareKeys(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// How an entry is compared with what is looked for.
enum class Match {
  Key,              // the key alone (each key once)
  KeyAndRecord,     // the key, then RecordRef (equal keys allowed)
  BeforeEqualKeys,  // the key; every entry of an equal key sorts after
};

// Below 0 when the item sorts before (key, recordRef), 0 when it matches.
inline int CompareEntry(const uint8_t* item, const PageFormat& format, std::string_view key, int32_t recordRef,
                        Match match) {
  int c = CompareKeys(KeyOf(item, format), key);
  if (c != 0 || match == Match::Key) return c;
  if (match == Match::BeforeEqualKeys) return 1;
  int32_t ref = RecordRef(item);
  return ref < recordRef ? -1 : (ref > recordRef ? 1 : 0);
}

// The number of items of the page that sort before (key, recordRef); found
// tells whether the next item matches.
inline int ItemsBefore(const uint8_t* page, const PageFormat& format, std::string_view key, int32_t recordRef,
                       Match match, bool& found) {
  int low = 0, high = ItemCount(page);
  while (low < high) {
    int middle = (low + high) / 2;
    if (CompareEntry(Item(page, format, middle + 1), format, key, recordRef, match) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  found = low < ItemCount(page) && CompareEntry(Item(page, format, low + 1), format, key, recordRef, match) == 0;
  return low;
}

}  // namespace detail
}  // namespace store
