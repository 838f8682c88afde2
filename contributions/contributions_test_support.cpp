// What the tests of contribution entry share: accounts in the files and on
// disk.
#include "contributions/contributions_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "store/indexed_files.h"

namespace contributions::testing {
namespace {

// Must not be zero: a record written again holds zero in this place, and HasMark tells the two
// apart by that.
constexpr uint8_t kMark = 0xA5;
// The last byte of the first name's room: beyond any first name a test uses.
constexpr size_t kMarkOffset = store::kFirstNameOffset + store::kFirstNameRoom;

}  // namespace

store::AccountRecord Account(std::string_view envelope, std::string_view lastName, std::string_view firstName) {
  store::AccountRecord account;
  account.EnvelopeNumber = envelope;
  account.LastName = lastName;
  account.FirstName = firstName;
  return account;
}

// The data record goes in first because AddRec sets n, the record number that both index entries
// must carry. AccessOK is checked after each AddKey, before the next store call can change it.
int32_t AddAccount(const store::AccountRecord& account) {
  std::array<uint8_t, store::kAccountRecordSize> bytes{};
  EXPECT_TRUE(store::EncodeAccount(account, bytes));
  // A name that filled its whole room would have its last character overwritten by the mark.
  EXPECT_LT(account.FirstName.size(), store::kFirstNameRoom);
  bytes[kMarkOffset] = kMark;
  int32_t n = 0;
  store::AddRec(store::AccountDataFile, n, bytes);
  std::string nameKey = store::MakeKey(account.LastName, store::kNameKeyKind);
  store::AddKey(store::NameIndex, n, nameKey);
  EXPECT_TRUE(store::AccessOK);
  std::string numberKey = store::MakeKey(account.EnvelopeNumber, store::kNumberKeyKind);
  store::AddKey(store::NumberIndex, n, numberKey);
  EXPECT_TRUE(store::AccessOK);
  return n;
}

// Reads the file through a stream of its own, not the store layer, so only what has reached the
// disk counts. Record n starts at n times the record size.
std::vector<uint8_t> RecordOnDisk(const std::string& dataFileName, int32_t n) {
  std::ifstream in(dataFileName, std::ios::binary);
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  size_t start = static_cast<size_t>(n) * store::kAccountRecordSize;
  // A missing file reads as empty and also ends here. The zero record keeps the callers' at()
  // calls in range after the failure is reported.
  if (file.size() < start + store::kAccountRecordSize) {
    ADD_FAILURE() << dataFileName << " holds no record " << n;
    return std::vector<uint8_t>(store::kAccountRecordSize, 0);
  }
  return {file.begin() + static_cast<std::ptrdiff_t>(start),
          file.begin() + static_cast<std::ptrdiff_t>(start + store::kAccountRecordSize)};
}

bool HasMark(const std::vector<uint8_t>& record) { return record.at(kMarkOffset) == kMark; }

std::vector<uint8_t> Encoded(const store::AccountRecord& account) {
  std::array<uint8_t, store::kAccountRecordSize> bytes{};
  EXPECT_TRUE(store::EncodeAccount(account, bytes));
  return {bytes.begin(), bytes.end()};
}

// The Sunday is not reduced by one: Sunday 1 lies one gift past fundOffset, and Sunday 51 lies 51
// * 6 = 306 bytes past it.
store::Real6 GiftBytes(const std::vector<uint8_t>& record, size_t fundOffset, int sunday) {
  store::Real6 gift{};
  size_t offset = fundOffset + store::kReal6Size * static_cast<size_t>(sunday);
  for (size_t i = 0; i < store::kReal6Size; ++i) gift[i] = record.at(offset + i);
  return gift;
}

store::Real6 Real6Of(double value) {
  store::Real6 bytes{};
  EXPECT_TRUE(store::EncodeReal6(value, bytes)) << value;
  return bytes;
}

}  // namespace contributions::testing
