// The account record: one contributor's account, 775 bytes in TITHORA.DAT,
// and the two keys derived from it for the name and number indexes.
//
// Layout (offsets in bytes, integers little-endian, texts CountedText,
// amounts Real6):
//
//   0    4    RecordStatus     signed 32-bit; 0 while the record holds an
//                              account (the file layer keeps its free-list
//                              link here in a deleted record, never 0)
//   4    5    EnvelopeNumber   CountedText of 4
//   9    16   LastName         CountedText of 15
//   25   26   FirstName        CountedText of 25
//   51   41   Street           CountedText of 40
//   92   21   City             CountedText of 20
//   113  3    State            CountedText of 2
//   116  11   Zip              CountedText of 10
//   127  324  BuildingFund     54 Real6: the weekly pledge, then the gifts
//                              of Sundays 1..53 (gift s at 127 + 6 s)
//   451  324  GeneralFund      54 Real6, as BuildingFund (gift s at
//                              451 + 6 s)
//
// The Building Fund comes first in the record, while every screen and
// report shows the General Fund first.  In memory a fund is a run of 54
// doubles indexed as on disk: element 0 the pledge, element s the gift of
// Sunday s.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/real6.h"

namespace store {

constexpr int kAccountRecordLength = 775;
constexpr size_t kAccountRecordSize = kAccountRecordLength;

constexpr size_t kEnvelopeNumberRoom = 4;
constexpr size_t kLastNameRoom = 15;
constexpr size_t kFirstNameRoom = 25;
constexpr size_t kStreetRoom = 40;
constexpr size_t kCityRoom = 20;
constexpr size_t kStateRoom = 2;
constexpr size_t kZipRoom = 10;

constexpr size_t kRecordStatusOffset = 0;
constexpr size_t kEnvelopeNumberOffset = 4;
constexpr size_t kLastNameOffset = 9;
constexpr size_t kFirstNameOffset = 25;
constexpr size_t kStreetOffset = 51;
constexpr size_t kCityOffset = 92;
constexpr size_t kStateOffset = 113;
constexpr size_t kZipOffset = 116;
constexpr size_t kBuildingFundOffset = 127;
constexpr size_t kGeneralFundOffset = 451;

constexpr int kLastSunday = 53;
constexpr size_t kFundRunLength = kLastSunday + 1;
using FundRun = std::array<double, kFundRunLength>;

struct AccountRecord {
  int32_t RecordStatus = 0;
  std::string EnvelopeNumber;
  std::string LastName;
  std::string FirstName;
  std::string Street;
  std::string City;
  std::string State;
  std::string Zip;
  FundRun BuildingFund{};
  FundRun GeneralFund{};
};

// A fund's weekly pledge, and its gift of Sunday s (1..53).
inline double& Pledge(FundRun& fund) { return fund[0]; }
inline double Pledge(const FundRun& fund) { return fund[0]; }
inline double& Gift(FundRun& fund, int sunday) { return fund[static_cast<size_t>(sunday)]; }
inline double Gift(const FundRun& fund, int sunday) { return fund[static_cast<size_t>(sunday)]; }

// Writes all 775 bytes.  False when an amount does not fit a Real6 (too
// large, or not a number): its six bytes are then left as they were and
// the record must not be stored.
[[nodiscard]] bool EncodeAccount(const AccountRecord& account, std::span<uint8_t, kAccountRecordSize> out);
AccountRecord DecodeAccount(std::span<const uint8_t, kAccountRecordSize> bytes);

// Parts of DecodeAccount, for a reader of many records that needs only
// these: the record status, and elements 0 to last of the fund run at
// kBuildingFundOffset or kGeneralFundOffset (the others left as they are).
int32_t DecodeRecordStatus(std::span<const uint8_t, kAccountRecordSize> bytes);
void DecodeFundRun(std::span<const uint8_t, kAccountRecordSize> bytes, size_t fundOffset, FundRun& run,
                   int last = kLastSunday);
// And the seven texts as views into the bytes, in the order of the layout
// (EnvelopeNumber first, Zip last), for a reader that copies them elsewhere
// at once.
using AccountTextViews = std::array<std::string_view, 7>;
AccountTextViews DecodeAccountTexts(std::span<const uint8_t, kAccountRecordSize> bytes);

// For a reader of every record that needs only figures: the weekly pledge
// of the fund at fundOffset, and its gifts of Sundays first..last (1..53;
// none when first > last) summed as SumReal6Run sums them.
inline double DecodePledge(std::span<const uint8_t, kAccountRecordSize> bytes, size_t fundOffset) {
  return DecodeReal6(bytes.subspan(fundOffset).first<kReal6Size>());
}
[[gnu::always_inline]] inline Real6Sum SumGifts(std::span<const uint8_t, kAccountRecordSize> bytes, size_t fundOffset,
                                                int first, int last) {
  if (first > last) return {};
  assert(first >= 1 && last <= kLastSunday);
  return SumReal6Run(bytes.subspan(fundOffset + kReal6Size * static_cast<size_t>(first)),
                     static_cast<size_t>(last - first + 1));
}

// Key kinds and lengths of the two indexes.
constexpr int kNameKeyKind = 0;
constexpr int kNumberKeyKind = 1;
constexpr int kNameKeyLength = 15;
constexpr int kNumberKeyLength = 4;

// The key of a text, from its first 15 characters with the letters a-z in
// capitals (every other character, also those above 127, unchanged):
// kind 0, the NameKey, left-justified in 15 characters padded with blanks;
// kind 1, the NumberKey, right-justified in 4 characters padded on the left
// with blanks (a longer text gives its first 4 characters); any other kind
// the empty text.
std::string MakeKey(std::string_view text, int kind);

// The key of kind kNameKeyKind or kNumberKeyKind of the account whose
// record these bytes are: MakeKey of its LastName or its EnvelopeNumber.
std::string AccountKey(std::span<const uint8_t, kAccountRecordSize> bytes, int kind);

// The same key written into key, kNameKeyLength or kNumberKeyLength bytes
// by the kind, without a string: for a reader of every record.
void PutAccountKey(std::span<const uint8_t, kAccountRecordSize> bytes, int kind, char* key);

// The one account in memory that every task works on, and the number of
// the data-file record it was read from or written to.
extern AccountRecord CurrentAccount;
extern int32_t CurrentRecordNumber;

// Makes CurrentAccount the empty account: status 0, every text empty, every
// amount 0.  CurrentRecordNumber stays as it is.
void ClearAccount();

}  // namespace store
