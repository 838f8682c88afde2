// Tests of the account record and its keys.
#include "store/account_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "store/real6.h"

namespace {

using store::AccountRecord;
using store::kAccountRecordSize;
using Bytes = std::array<uint8_t, kAccountRecordSize>;

// The range from from to from + length is not checked, so it must stay inside the record. The
// furthest use, 769 and 6, ends exactly at the record's 775 bytes.
std::vector<uint8_t> Slice(const Bytes& bytes, size_t from, size_t length) {
  return {bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + length)};
}

// EXPECT_TRUE notes a failed encoding but does not stop the test, so the buffer is returned in
// that case too and later comparisons may fail along with it.
Bytes Encoded(const AccountRecord& account) {
  Bytes bytes;
  bytes.fill(0xEE);  // every byte must be written
  EXPECT_TRUE(store::EncodeAccount(account, bytes));
  return bytes;
}

// A plain account with status 0 whose texts fit their rooms; the tests change only the fields they
// are about.
AccountRecord SampleAccount() {
  AccountRecord account;
  account.RecordStatus = 0;
  account.EnvelopeNumber = "A12";
  account.LastName = "O'Brien-Smith";
  account.FirstName = "Mary Ann";
  account.Street = "12 Church Lane";
  account.City = "Springfield";
  account.State = "IL";
  account.Zip = "62701-1234";
  // The amounts are binary fractions that a Real6 holds exactly, for example 3.75 and -31.5 for s
  // = 3. The two funds differ in size and sign, so a swapped run or a shifted element shows. As s
  // is negated as an integer, element 0 is a plain 0.0 in both runs.
  for (int s = 0; s <= store::kLastSunday; ++s) {
    account.BuildingFund[s] = s * 1.25;
    account.GeneralFund[s] = -s * 10.5;
  }
  return account;
}

// The offsets are written out as numbers on purpose of the check: taken from the encoder's own
// constants, they would move along with a changed layout. Data files already written depend on
// these places.
TEST(AccountRecordTest, FieldsLieAtTheirOffsets) {
  AccountRecord account = SampleAccount();
  // A negative status shows both the byte order and the sign: -2 is 0xFFFFFFFE, stored with its
  // low byte first.
  account.RecordStatus = -2;
  store::Pledge(account.BuildingFund) = 1.0;
  store::Pledge(account.GeneralFund) = 3.0;
  store::Gift(account.BuildingFund, 1) = 0.5;
  store::Gift(account.GeneralFund, 1) = -1.0;
  store::Gift(account.BuildingFund, 53) = 25.0;
  store::Gift(account.GeneralFund, 53) = -25.0;
  Bytes bytes = Encoded(account);

  EXPECT_EQ(Slice(bytes, 0, 4), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
  // The room is 4 characters, so the three of "A12" are followed by one zero byte.
  EXPECT_EQ(Slice(bytes, 4, 5), (std::vector<uint8_t>{3, 'A', '1', '2', 0}));
  EXPECT_EQ(bytes[9], 13);
  EXPECT_EQ(Slice(bytes, 10, 2), (std::vector<uint8_t>{'O', '\''}));
  // The length byte at 9 says 13, so the name fills 10 to 22. Offsets 23 and 24 are the unused end
  // of its room of 15 and must be zero.
  EXPECT_EQ(Slice(bytes, 23, 2), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(Slice(bytes, 25, 3), (std::vector<uint8_t>{8, 'M', 'a'}));
  EXPECT_EQ(Slice(bytes, 51, 3), (std::vector<uint8_t>{14, '1', '2'}));
  EXPECT_EQ(Slice(bytes, 92, 2), (std::vector<uint8_t>{11, 'S'}));
  EXPECT_EQ(Slice(bytes, 113, 3), (std::vector<uint8_t>{2, 'I', 'L'}));
  EXPECT_EQ(Slice(bytes, 116, 11), (std::vector<uint8_t>{10, '6', '2', '7', '0', '1', '-', '1', '2', '3', '4'}));
  // The first byte of a Real6 is the exponent, the last holds the sign in its top bit and the
  // highest fraction bits below it; the leading 1 is not stored. So 25 = 1.5625 * 16 has exponent
  // 0x81 + 4 = 0x85 and fraction 0.5625 * 128 = 0x48, and -25 differs only in the sign bit, 0xC8.
  EXPECT_EQ(Slice(bytes, 127, 6), (std::vector<uint8_t>{0x81, 0, 0, 0, 0, 0x00}));  // Building pledge 1
  EXPECT_EQ(Slice(bytes, 133, 6), (std::vector<uint8_t>{0x80, 0, 0, 0, 0, 0x00}));  // Building gift 1: 0.5
  // Amounts take 6 bytes each with the pledge first, so gift 53 lies at 127 + 53 * 6 = 445 and the
  // General run starts right after it, at 451.
  EXPECT_EQ(Slice(bytes, 445, 6), (std::vector<uint8_t>{0x85, 0, 0, 0, 0, 0x48}));  // Building gift 53: 25
  EXPECT_EQ(Slice(bytes, 451, 6), (std::vector<uint8_t>{0x82, 0, 0, 0, 0, 0x40}));  // General pledge 3
  EXPECT_EQ(Slice(bytes, 457, 6), (std::vector<uint8_t>{0x81, 0, 0, 0, 0, 0x80}));  // General gift 1: -1
  EXPECT_EQ(Slice(bytes, 769, 6), (std::vector<uint8_t>{0x85, 0, 0, 0, 0, 0xC8}));  // General gift 53: -25
}

// Because Encoded fills the buffer with 0xEE first, a byte the encoder skips fails here. ASSERT_EQ
// stops at the first wrong offset instead of reporting hundreds.
TEST(AccountRecordTest, TheEmptyAccountIsAllZeroBytes) {
  Bytes bytes = Encoded(AccountRecord{});
  for (size_t i = 0; i < kAccountRecordSize; ++i) ASSERT_EQ(bytes[i], 0) << "offset " << i;
}

TEST(AccountRecordTest, RoundTrip) {
  AccountRecord account = SampleAccount();
  account.RecordStatus = 12345678;
  // With a full room no zero byte follows the text, so the reader has only the length byte to find
  // its end. The street's characters lie above 127 and must come back unchanged.
  account.FirstName = std::string(25, 'F');  // rooms filled to the last place
  account.Street = std::string(40, '\xB0');
  account.GeneralFund[7] = 1234.56;           // not a Real6: stored as the nearest one
  Bytes bytes = Encoded(account);
  AccountRecord back = store::DecodeAccount(bytes);

  EXPECT_EQ(back.RecordStatus, account.RecordStatus);
  EXPECT_EQ(back.EnvelopeNumber, account.EnvelopeNumber);
  EXPECT_EQ(back.LastName, account.LastName);
  EXPECT_EQ(back.FirstName, account.FirstName);
  EXPECT_EQ(back.Street, account.Street);
  EXPECT_EQ(back.City, account.City);
  EXPECT_EQ(back.State, account.State);
  EXPECT_EQ(back.Zip, account.Zip);
  // The second way of reading the texts must agree with DecodeAccount field by field.
  EXPECT_EQ(store::DecodeAccountTexts(bytes),
            (store::AccountTextViews{back.EnvelopeNumber, back.LastName, back.FirstName, back.Street, back.City,
                                     back.State, back.Zip}));
  // Between 1024 and 2048 neighbouring Real6 values are 2^-29 apart, about 1.86e-9. The nearest
  // one to 1234.56 is therefore at most 0.93e-9 away, just inside the tolerance; cutting instead
  // of rounding could miss it.
  for (size_t i = 0; i < store::kFundRunLength; ++i) {
    EXPECT_NEAR(back.BuildingFund[i], account.BuildingFund[i], 1e-9);
    EXPECT_NEAR(back.GeneralFund[i], account.GeneralFund[i], 1e-9);
  }
  // Amounts already rounded once must not move again: reading a record and writing it back gives
  // the same bytes.
  EXPECT_EQ(Encoded(back), bytes);
}

TEST(AccountRecordTest, TextsAreCutToTheirRoomsAndLengthsClampedOnReading) {
  AccountRecord account;
  account.EnvelopeNumber = "12345";
  account.LastName = "Abcdefghijklmnopqrstuvwxyz";
  Bytes bytes = Encoded(account);
  // The length byte holds the length after the cut, 4 for "12345", not that of the text given.
  EXPECT_EQ(bytes[4], 4);
  EXPECT_EQ(bytes[9], 15);
  AccountRecord back = store::DecodeAccount(bytes);
  EXPECT_EQ(back.EnvelopeNumber, "1234");
  EXPECT_EQ(back.LastName, "Abcdefghijklmno");

  // An unclamped length of 250 would run on into Zip, which starts at 116.
  bytes[113] = 250;  // State: a length beyond its room of 2
  bytes[114] = 'N';
  bytes[115] = 'Y';
  EXPECT_EQ(store::DecodeAccount(bytes).State, "NY");
}

// One value too large, one infinite and one that is no number. The bad amount sits in the middle
// of the second run, where a check of the first or last element alone would miss it.
TEST(AccountRecordTest, AnAmountThatDoesNotFitIsReported) {
  for (double bad : {1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    AccountRecord account = SampleAccount();
    store::Gift(account.GeneralFund, 17) = bad;
    Bytes bytes{};
    EXPECT_FALSE(store::EncodeAccount(account, bytes)) << bad;
  }
}

// Kind 0 pads on the right to 15 characters. Kind 1 pads on the left to 4, so that "   7" sorts
// before "  12" as the numbers do; a longer text keeps its first characters. Another kind gives an
// empty key.
TEST(MakeKeyTest, NameAndNumberKeys) {
  struct Case { std::string text; int kind; std::string key; };
  const Case cases[] = {
      {"smith", 0, "SMITH          "},
      {"o'brien-de la cruz", 0, "O'BRIEN-DE LA C"},   // kept, cut to 15
      {"m\x81ller", 0, "M\x81LLER         "},          // above 127 unchanged
      {"", 0, std::string(15, ' ')},
      {"12", 1, "  12"},
      {"7", 1, "   7"},
      {"a1", 1, "  A1"},
      {"", 1, "    "},
      {"abcd", 1, "ABCD"},
      {"abcdefg", 1, "ABCD"},
      {"smith", 2, ""},
      {"smith", -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(store::MakeKey(c.text, c.kind), c.key) << c.text << " kind " << c.kind;
}

// CurrentAccount and CurrentRecordNumber are globals, so both get values first that a missing or
// excessive clearing would reveal.
TEST(ClearAccountTest, EmptiesTheCurrentAccountAndKeepsItsRecordNumber) {
  store::CurrentAccount = SampleAccount();
  // SampleAccount leaves the status 0, which would hide a status that is not cleared.
  store::CurrentAccount.RecordStatus = 9;
  store::CurrentRecordNumber = 42;
  store::ClearAccount();
  const AccountRecord& cleared = store::CurrentAccount;
  EXPECT_EQ(cleared.RecordStatus, 0);
  for (const std::string* text : {&cleared.EnvelopeNumber, &cleared.LastName, &cleared.FirstName, &cleared.Street,
                                  &cleared.City, &cleared.State, &cleared.Zip})
    EXPECT_TRUE(text->empty());
  for (size_t i = 0; i < store::kFundRunLength; ++i) {
    EXPECT_EQ(cleared.BuildingFund[i], 0.0);
    EXPECT_EQ(cleared.GeneralFund[i], 0.0);
  }
  EXPECT_EQ(store::CurrentRecordNumber, 42);
}

}  // namespace
