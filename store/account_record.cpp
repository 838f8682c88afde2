// The account record coded field by field, and its keys.
#include "store/account_record.h"

#include <algorithm>

#include "store/counted_text.h"
#include "store/real6.h"

namespace store {

// Turns an account into its stored bytes and back, and derives the two index keys. Two tables tie
// the text and fund members to their offsets, and both encoding and decoding walk them, so the two
// directions agree on the layout. MakeKey forms a key from loose text and PutAccountKey forms it
// straight from the record bytes; the two must stay alike, or a search would miss the keys stored
// in the indexes. The compile-time checks below keep the fields adjoining, without gap or overlap.
static_assert(kEnvelopeNumberOffset == kRecordStatusOffset + 4);
// A text takes its room plus one byte for the count: 4 + 4 + 1 puts LastName at 9.
static_assert(kLastNameOffset == kEnvelopeNumberOffset + kEnvelopeNumberRoom + 1);
static_assert(kFirstNameOffset == kLastNameOffset + kLastNameRoom + 1);
static_assert(kStreetOffset == kFirstNameOffset + kFirstNameRoom + 1);
static_assert(kCityOffset == kStreetOffset + kStreetRoom + 1);
static_assert(kStateOffset == kCityOffset + kCityRoom + 1);
static_assert(kZipOffset == kStateOffset + kStateRoom + 1);
static_assert(kBuildingFundOffset == kZipOffset + kZipRoom + 1);
static_assert(kGeneralFundOffset == kBuildingFundOffset + kFundRunLength * kReal6Size);
// Each fund takes 54 amounts of 6 bytes, 324 in all: 127 + 324 = 451, and 451 + 324 = 775.
static_assert(kAccountRecordSize == kGeneralFundOffset + kFundRunLength * kReal6Size);

AccountRecord CurrentAccount;
int32_t CurrentRecordNumber = 0;

namespace {

// The order counts, not only the offsets: DecodeAccountTexts returns its views by position in this
// table, EnvelopeNumber at 0 and Zip at 6.
constexpr TextField<AccountRecord> kTextFields[] = {
    {&AccountRecord::EnvelopeNumber, kEnvelopeNumberOffset, kEnvelopeNumberRoom},
    {&AccountRecord::LastName, kLastNameOffset, kLastNameRoom},
    {&AccountRecord::FirstName, kFirstNameOffset, kFirstNameRoom},
    {&AccountRecord::Street, kStreetOffset, kStreetRoom},
    {&AccountRecord::City, kCityOffset, kCityRoom},
    {&AccountRecord::State, kStateOffset, kStateRoom},
    {&AccountRecord::Zip, kZipOffset, kZipRoom},
};

struct FundField {
  FundRun AccountRecord::*Run;
  size_t Offset;
};

constexpr FundField kFundFields[] = {
    {&AccountRecord::BuildingFund, kBuildingFundOffset},
    {&AccountRecord::GeneralFund, kGeneralFundOffset},
};

// Compares plain character ranges, so the result does not depend on the locale, which matters for
// keys kept on disk.
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool EncodeAccount(const AccountRecord& account, std::span<uint8_t, kAccountRecordSize> out) {
  auto status = static_cast<uint32_t>(account.RecordStatus);
  // The lowest byte goes first; a status of -2 is stored as FE FF FF FF, and DecodeRecordStatus
  // puts it together again.
  for (size_t i = 0; i < 4; ++i) out[kRecordStatusOffset + i] = static_cast<uint8_t>(status >> (8 * i));
  WriteTextFields<AccountRecord>(account, kTextFields, out);
  // Gathered with &= so that one amount that does not fit does not stop the rest from being
  // encoded.
  bool allFit = true;
  for (const FundField& fund : kFundFields) {
    const FundRun& run = account.*fund.Run;
    for (size_t i = 0; i < kFundRunLength; ++i)
      allFit &= EncodeReal6(run[i], out.subspan(fund.Offset + kReal6Size * i).first<kReal6Size>());
  }
  return allFit;
}

int32_t DecodeRecordStatus(std::span<const uint8_t, kAccountRecordSize> bytes) {
  uint32_t status = 0;
  for (size_t i = 0; i < 4; ++i) status |= uint32_t{bytes[kRecordStatusOffset + i]} << (8 * i);
  return static_cast<int32_t>(status);
}

void DecodeFundRun(std::span<const uint8_t, kAccountRecordSize> bytes, size_t fundOffset, FundRun& run, int last) {
  // last is an index, so one more element is decoded: 0 reads the pledge alone, 53 the whole run
  // of 54.
  DecodeReal6Run(bytes.subspan(fundOffset), std::span(run).first(static_cast<size_t>(last) + 1));
}

AccountTextViews DecodeAccountTexts(std::span<const uint8_t, kAccountRecordSize> bytes) {
  static_assert(std::size(kTextFields) == std::tuple_size_v<AccountTextViews>);
  // The views point into the caller's bytes and are valid only as long as that buffer is
  // unchanged.
  AccountTextViews texts;
  for (size_t i = 0; i < texts.size(); ++i)
    texts[i] = CountedTextView(bytes.subspan(kTextFields[i].Offset, kTextFields[i].Room + 1));
  return texts;
}

AccountRecord DecodeAccount(std::span<const uint8_t, kAccountRecordSize> bytes) {
  AccountRecord account;
  account.RecordStatus = DecodeRecordStatus(bytes);
  ReadTextFields<AccountRecord>(account, kTextFields, bytes);
  for (const FundField& fund : kFundFields) DecodeFundRun(bytes, fund.Offset, account.*fund.Run);
  return account;
}

std::string MakeKey(std::string_view text, int kind) {
  std::string key(text.substr(0, kNameKeyLength));
  for (char& c : key) c = UpperCase(c);
  switch (kind) {
    case kNameKeyKind:
      key.resize(kNameKeyLength, ' ');
      return key;
    case kNumberKeyKind:
      if (key.size() > kNumberKeyLength) return key.substr(0, kNumberKeyLength);
      // Padding on the left makes whole numbers sort by value, since a blank comes before the
      // digits: "   9" stands before "  10". A text of "12345" has already been cut to "1234"
      // above.
      return std::string(kNumberKeyLength - key.size(), ' ') + key;
    default:
      return {};
  }
}

std::string AccountKey(std::span<const uint8_t, kAccountRecordSize> bytes, int kind) {
  // Any kind other than kNameKeyKind yields a number key here, whereas MakeKey returns an empty
  // text for an unknown kind.
  std::string key(kind == kNameKeyKind ? kNameKeyLength : kNumberKeyLength, ' ');
  PutAccountKey(bytes, kind, key.data());
  return key;
}

void PutAccountKey(std::span<const uint8_t, kAccountRecordSize> bytes, int kind, char* key) {
  if (kind == kNameKeyKind) {
    std::string_view name = CountedTextView(bytes.subspan(kLastNameOffset, kLastNameRoom + 1));
    size_t length = std::min<size_t>(name.size(), kNameKeyLength);
    for (size_t i = 0; i < length; ++i) key[i] = UpperCase(name[i]);
    // Fills the rest up to exactly 15 bytes and writes no terminating zero, so key may point into
    // a larger buffer.
    std::fill(key + length, key + kNameKeyLength, ' ');
    return;
  }
  std::string_view number = CountedTextView(bytes.subspan(kEnvelopeNumberOffset, kEnvelopeNumberRoom + 1));
  size_t length = std::min<size_t>(number.size(), kNumberKeyLength);
  // A number of 2 characters gets 2 blanks before it, and one that fills its room gets none, the
  // same result as MakeKey.
  size_t blanks = kNumberKeyLength - length;
  std::fill(key, key + blanks, ' ');
  for (size_t i = 0; i < length; ++i) key[blanks + i] = UpperCase(number[i]);
}

void ClearAccount() { CurrentAccount = AccountRecord{}; }

}  // namespace store
