// Adding accounts: the form, the refusals, and what reaches the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "accounts/accounts_test_support.h"
#include "accounts/add_accounts.h"
#include "host/headless.h"
#include "host/keys.h"
#include "kit/window.h"
#include "store/account_files.h"
#include "store/indexed_files.h"

namespace accounts::testing {
namespace {

using host::headless::SnapshotTextAt;
using host::headless::Type;
using host::headless::TypeSnapshot;
using host::headless::TypeText;

using AddAccountsTest = AccountsTest;

// Types a value into the field under the cursor and goes to the next one.
void Field(std::string_view text) {
  TypeText(text);
  Type(host::KeyEnter);
}

// The full 80 columns of a row, for a message whose starting column the test leaves open.
std::string Row(int snapshot, int row) { return SnapshotTextAt(snapshot, 1, row, 80); }

// The whole key script is queued before AddAccounts runs and reads it. The General Fund pledge
// (25) is typed before the Building Fund pledge (12.50), while the record stores Building first,
// at 127, and General at 451.
TEST_F(AddAccountsTest, AnAccountTypedIntoTheFormReachesTheFilesFieldByField) {
  for (std::string_view text : {"smith", "12a", "John Q", "1 Main St", "Springfield", "il", "62701-1234", "25"})
    Field(text);
  // No Enter follows the last value: F10 must take the field still being edited.
  TypeText("12.50");
  Type(host::KeyF10);
  TypeSnapshot();  // the fresh form of the next account
  Type(host::KeyEsc);
  AddAccounts();
  EXPECT_EQ(kit::WindowDepth(), 0);
  EXPECT_EQ(host::headless::RowText(1), std::string(80, '\xB0')) << "the background is back";

  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  EXPECT_EQ(SnapshotTextAt(0, 29, 24, 23), "--- ADD NEW ACCOUNT ---");
  EXPECT_EQ(SnapshotTextAt(0, 8, 25, 10), "Esc - Quit");
  EXPECT_EQ(SnapshotTextAt(0, 59, 25, 14), "F10 - Add Data");
  EXPECT_EQ(SnapshotTextAt(0, 3, 5, 10), "Last Name:");
  EXPECT_EQ(SnapshotTextAt(0, 14, 5, 15), std::string(15, '\xFA')) << "the form starts again empty";
  EXPECT_EQ(SnapshotTextAt(0, 65, 5, 4), std::string(4, '\xFA'));
  EXPECT_EQ(SnapshotTextAt(0, 25, 17, 12), std::string(12, '\xFA'));
  EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 14, 5), 0x0E) << "field 1 under the cursor";
  EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 65, 5), 0x07);

  // The data file, read byte by byte: the header, then record 1.
  std::vector<uint8_t> data = ReadBytes(FilePath(store::kDataFileName));
  // The header fills the place of record 0, so record n starts at 775 * n and one account makes a
  // file of two records.
  ASSERT_EQ(data.size(), 2u * 775);
  EXPECT_EQ(Int32At(data, 0), -1) << "no free record";
  const size_t r = 775;
  // A record in use starts with 0; a freed one has its free-list link in these four bytes.
  EXPECT_EQ(Int32At(data, r + 0), 0);
  // Each text is a length byte followed by its full width, which gives the next offset: 4 + 1 + 4
  // = 9, then 9 + 1 + 15 = 25. Only the envelope number is upper-cased in the record; "smith" and
  // "il" stay as typed.
  EXPECT_EQ(CountedTextAt(data, r + 4), "12A");
  EXPECT_EQ(CountedTextAt(data, r + 9), "smith");
  EXPECT_EQ(CountedTextAt(data, r + 25), "John Q");
  EXPECT_EQ(CountedTextAt(data, r + 51), "1 Main St");
  EXPECT_EQ(CountedTextAt(data, r + 92), "Springfield");
  EXPECT_EQ(CountedTextAt(data, r + 113), "il");
  EXPECT_EQ(CountedTextAt(data, r + 116), "62701-1234");
  // In the six-byte real the first byte is the exponent plus 129 and the last holds the top of the
  // fraction: 0x84 gives 2^3 and 0x48 gives 1 + 72/128, so 1.5625 * 8 = 12.5. For 25 only the
  // exponent is one higher.
  EXPECT_EQ(BytesAt(data, r + 127, 6), (std::vector<uint8_t>{0x84, 0, 0, 0, 0, 0x48})) << "Building: 12.5";
  EXPECT_EQ(BytesAt(data, r + 451, 6), (std::vector<uint8_t>{0x85, 0, 0, 0, 0, 0x48})) << "General: 25";
  // One six-byte amount for each of 53 Sundays: 53 * 6 = 318 bytes after each pledge.
  EXPECT_EQ(BytesAt(data, r + 133, 318), std::vector<uint8_t>(318, 0)) << "no Building Fund gifts";
  EXPECT_EQ(BytesAt(data, r + 457, 318), std::vector<uint8_t>(318, 0)) << "no General Fund gifts";

  // The indexes were flushed: the root page on disk holds the one key.
  std::vector<uint8_t> names = ReadBytes(FilePath(store::kNameIndexFileName));
  ASSERT_EQ(names.size(), 2u * 1733);
  EXPECT_EQ(Int32At(names, 8), 1) << "RootPageRef";
  // The page at 1733 starts with its item count. The first item begins at byte 5 with its record
  // reference, and its key text follows 8 bytes into the item.
  EXPECT_EQ(names[1733], 1) << "ItemCount";
  EXPECT_EQ(Int32At(names, 1733 + 5), 1) << "RecordRef";
  // Name keys are upper-cased and padded on the right to 15 characters; number keys are padded on
  // the left to 4, so that "   2" sorts before "  10".
  EXPECT_EQ(CountedTextAt(names, 1733 + 5 + 8), "SMITH          ");
  std::vector<uint8_t> numbers = ReadBytes(FilePath(store::kNumberIndexFileName));
  ASSERT_EQ(numbers.size(), 2u * 941);
  EXPECT_EQ(Int32At(numbers, 8), 1);
  EXPECT_EQ(CountedTextAt(numbers, 941 + 5 + 8), " 12A");

  EXPECT_EQ(IndexEntries(store::NumberIndex), (std::vector<IndexEntry>{{" 12A", 1}}));
  EXPECT_EQ(IndexEntries(store::NameIndex), (std::vector<IndexEntry>{{"SMITH          ", 1}}));
}

TEST_F(AddAccountsTest, ARefusedEnvelopeNumberKeepsWhatWasTyped) {
  AddAccount({"7", "Adams"});
  AddAccount({"A7", "Adams"});
  struct Case {
    std::string Typed;
    std::string Shown;  // in the form after the refusal
    std::string Message;
    int BoxLeft;
    std::string Corrected;
  };
  // The second case types a lower-case letter and must still collide with A7, because the form
  // upper-cases the number before it is compared.
  const Case cases[] = {
      {"7", "7\xFA\xFA\xFA", "DUPLICATE ENVELOPE NUMBER", 28, "8"},
      {"a7", "A7\xFA\xFA", "DUPLICATE ENVELOPE NUMBER", 28, "9"},
      {"", "\xFA\xFA\xFA\xFA", "INVALID ENVELOPE NUMBER", 29, "10"},
  };
  for (const Case& c : cases) {
    // Drops the snapshots of the case before, so that each case counts its own two. The files
    // stay, and every case adds one more account to them.
    host::headless::Reset();
    kit::StartKit();
    // The count includes the header, so it is also the number the next appended record gets: 3
    // after the two accounts above.
    const int32_t record = store::FileRecordCount(store::AccountDataFile);
    Field("Baker");
    Field(c.Typed);
    Field("Ann");
    // Passes street, city, state and zip code to reach the General Fund pledge.
    for (int i = 0; i < 4; ++i) Type(host::KeyEnter);
    TypeText("30");
    Type(host::KeyF10);
    TypeSnapshot();  // the error box
    Type(' ');
    TypeSnapshot();  // the form again, with the values typed
    // The form restarts on the last name, so Enter moves to the envelope number; Alt-D empties
    // that field before the corrected value is typed.
    Type({host::KeyEnter, host::KeyAltD});
    TypeText(c.Corrected);
    Type({host::KeyF10, host::KeyEsc});
    AddAccounts();

    ASSERT_EQ(host::headless::SnapshotCount(), 2) << c.Typed;
    EXPECT_EQ(SnapshotTextAt(0, c.BoxLeft + 1, 10, static_cast<int>(c.Message.size()) + 2), " " + c.Message + " ");
    EXPECT_EQ(SnapshotTextAt(1, 14, 5, 5), "Baker");
    EXPECT_EQ(SnapshotTextAt(1, 65, 5, 4), c.Shown);
    EXPECT_EQ(SnapshotTextAt(1, 15, 7, 3), "Ann");
    EXPECT_EQ(SnapshotTextAt(1, 25, 17, 2), "30");
    ASSERT_EQ(store::FileRecordCount(store::AccountDataFile), record + 1) << "only the corrected account";
    std::vector<uint8_t> data = ReadBytes(FilePath(store::kDataFileName));
    const size_t at = 775u * static_cast<size_t>(record);
    EXPECT_EQ(CountedTextAt(data, at + 4), c.Corrected);
    EXPECT_EQ(CountedTextAt(data, at + 9), "Baker");
    EXPECT_EQ(CountedTextAt(data, at + 25), "Ann");
    EXPECT_EQ(BytesAt(data, at + 451, 1), std::vector<uint8_t>{0x85}) << "30 = 1.875 * 2^4";
  }
}

TEST_F(AddAccountsTest, PledgesFrom0To10000WithTheFormsMessages) {
  const std::string range = "Error value must be in the range 0 to 10000 - press any key & correct";
  const std::string invalid = "Invalid number - press any key ... and make correction!";
  struct Case {
    std::string Typed;
    std::string Message;  // empty: accepted
    double Stored;
  };
  // Both ends of the range are accepted, an empty field counts as 0, and an exponent is allowed if
  // it has digits. A refused value leaves 0 stored, since Esc restores the empty field and F10
  // then stores the account all the same.
  const Case cases[] = {
      {"10000", "", 10000}, {"10000.01", range, 0}, {"", "", 0},       {"-1", range, 0},
      {"1e", invalid, 0},   {"12.50", "", 12.5},    {"1E3", "", 1000},
  };
  int envelope = 0;
  for (const Case& c : cases) {
    host::headless::Reset();
    kit::StartKit();
    Field("Pledger");
    // Counting up avoids a duplicate refusal and makes the envelope number equal to the record
    // number, which the offset 775 * envelope below relies on.
    Field(std::to_string(++envelope));
    for (int i = 0; i < 5; ++i) Type(host::KeyEnter);
    TypeText(c.Typed);
    Type(host::KeyEnter);  // leaving the General Fund pledge checks it
    if (!c.Message.empty()) {
      TypeSnapshot();
      Type(host::KeyEsc);  // puts the field's previous value back
    }
    Type({host::KeyF10, host::KeyEsc});
    AddAccounts();
    if (!c.Message.empty()) {
      ASSERT_EQ(host::headless::SnapshotCount(), 1) << c.Typed;
      EXPECT_NE(Row(0, 24).find(c.Message), std::string::npos) << c.Typed << ": " << Row(0, 24);
      EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 40, 24), 0x0E);
    }
    ASSERT_EQ(store::FileRecordCount(store::AccountDataFile), envelope + 1) << c.Typed;
    std::vector<uint8_t> data = ReadBytes(FilePath(store::kDataFileName));
    std::array<uint8_t, 775> record{};
    std::copy_n(data.begin() + 775 * envelope, 775, record.begin());
    // Element 0 of a fund is its pledge. The accepted values are exact in binary, so comparing for
    // equality works.
    EXPECT_EQ(store::DecodeAccount(record).GeneralFund[0], c.Stored) << c.Typed;
  }
}

// Only envelope numbers must be unique. Equal name keys are both kept, in record order.
TEST_F(AddAccountsTest, TwoAccountsOfOneNameAreBothStoredAndEscStoresNothingMore) {
  Field("Smith");
  Field("1");
  Type(host::KeyF10);
  Field("Smith");
  Field("2");
  Type(host::KeyF10);
  Field("Jones");
  Field("3");  // typed, never stored
  Type(host::KeyEsc);
  AddAccounts();
  EXPECT_EQ(store::FileRecordCount(store::AccountDataFile), 3);
  EXPECT_EQ(IndexEntries(store::NameIndex),
            (std::vector<IndexEntry>{{"SMITH          ", 1}, {"SMITH          ", 2}}));
  EXPECT_EQ(IndexEntries(store::NumberIndex), (std::vector<IndexEntry>{{"   1", 1}, {"   2", 2}}));
}

TEST_F(AddAccountsTest, EscOnTheFirstFormWritesNothing) {
  TypeText("Nobody");
  Type(host::KeyEsc);
  AddAccounts();
  // The header alone counts as one record.
  EXPECT_EQ(store::FileRecordCount(store::AccountDataFile), 1);
  EXPECT_TRUE(IndexEntries(store::NameIndex).empty());
  EXPECT_EQ(ReadBytes(FilePath(store::kDataFileName)).size(), 775u);
}

TEST_F(AddAccountsTest, TheUpdatingFilesBoxReachesTheTerminalBeforeTheFilesAreWritten) {
  // StoreNewAccount works on the shared CurrentAccount and reads no keys, so the test fills the
  // account directly and needs no script.
  store::ClearAccount();
  store::CurrentAccount.EnvelopeNumber = "7";
  store::CurrentAccount.LastName = "Smith";
  ASSERT_TRUE(StoreNewAccount());
  EXPECT_EQ(kit::WindowDepth(), 0);
  // Nothing waited since the box went: the terminal still shows it as the
  // files were written.
  EXPECT_EQ(host::headless::ShownTextAt(33, 9, 14), "Updating Files");
}

}  // namespace
}  // namespace accounts::testing
