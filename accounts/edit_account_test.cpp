// Editing the account the browse shows: saving and cancelling, the moves of
// the index entries, the place of the browse afterwards, and the gifts of
// the Sunday shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "accounts/accounts_test_support.h"
#include "accounts/browse.h"
#include "store/current_account.h"
#include "accounts/edit_account.h"
#include "host/headless.h"
#include "host/keys.h"
#include "kit/window.h"
#include "store/account_files.h"
#include "store/indexed_files.h"

namespace accounts::testing {
namespace {

using host::KeyAltD;
using host::KeyDown;
using host::KeyEnter;
using host::KeyEsc;
using host::KeyF10;
using host::KeyUp;
using host::headless::BellCount;
using host::headless::SnapshotTextAt;
using host::headless::Type;
using host::headless::TypeText;
using Strings = std::vector<std::string>;
using Entries = std::vector<IndexEntry>;

class EditAccountTest : public AccountsTest {
 protected:
  // Runs the script: the keys and snapshots queued so far are played only once BrowseAccounts
  // reads them, so a test queues everything first and looks at the snapshots afterwards. The Esc
  // added here ends the browse; a window left open or a key left over means that the script went
  // another way than the test meant.
  void Browse() {
    Type(KeyEsc);
    BrowseAccounts();
    EXPECT_EQ(kit::WindowDepth(), 0);
    EXPECT_EQ(host::headless::PendingKeys(), 0);
  }
  // Record n starts at byte 775 * n, so record 1 is bytes 775 to 1549. The bytes come from the
  // disk while the account files are still open, so a saved edit must have been written through by
  // then.
  std::vector<uint8_t> Record(int32_t n) {
    std::vector<uint8_t> data = ReadBytes(FilePath(store::kDataFileName));
    return BytesAt(data, 775u * static_cast<size_t>(n), 775);
  }
};

// Moves the cursor of the edit form from field 1 to a field.
void ToField(int field) {
  // Types field - 1 Enters from wherever the cursor is; the field number is right only when the
  // cursor starts in field 1.
  for (int i = 1; i < field; ++i) Type(KeyEnter);
}

TEST_F(EditAccountTest, EscAfterChangesShowsTheStoredValuesAndWritesNothing) {
  AddAccount({"5", "Ames", "Ann", 25, 10});
  const std::vector<uint8_t> before = Record(1);
  Type(KeyF10);
  TypeText("Zed");
  ToField(3);
  TypeText("Zoe");
  // The cursor is in field 3 here, so the five Enters lead to field 8, the General Fund pledge,
  // and the Enter after the 99 goes on to field 9.
  ToField(6);
  TypeText("99");
  Step({KeyEnter});  // on to field 9: the edit's key help and the typed values
  Step({KeyEsc});
  Browse();
  ASSERT_EQ(host::headless::SnapshotCount(), 2);
  EXPECT_EQ(SnapshotTextAt(0, 30, 24, 20), "--- EDIT ACCOUNT ---");
  EXPECT_EQ(SnapshotTextAt(0, 3, 25, 12), "F10 - Finish");
  EXPECT_EQ(SnapshotTextAt(0, 67, 25, 12), "Esc - Cancel");
  EXPECT_EQ(SnapshotTextAt(0, 21, 25, 13), std::string(13, ' ')) << "the browse's key help is covered";
  EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 40, 25), 0x30);
  EXPECT_EQ(SnapshotTextAt(0, 14, 5, 3), "Zed");
  EXPECT_EQ(SnapshotTextAt(0, 25, 17, 2), "99");
  EXPECT_EQ(SnapshotTextAt(1, 14, 5, 15), "Ames           ");
  EXPECT_EQ(SnapshotTextAt(1, 15, 7, 3), "Ann");
  EXPECT_EQ(SnapshotTextAt(1, 25, 17, 15), "25.00          ");
  EXPECT_EQ(SnapshotTextAt(1, 63, 17, 15), "10.00          ");
  EXPECT_EQ(SnapshotTextAt(1, 29, 24, 23), "--- BROWSE ACCOUNTS ---") << "the browse's key help is back";
  EXPECT_EQ(SnapshotTextAt(1, 3, 25, 4), "F8\x18\x19");
  EXPECT_EQ(Record(1), before);
}

// The browse opens on the lowest number, so F10 edits account 5 in record 1. The snapshots are the
// error box, the form after it, the saved account and the Up that finds nothing higher.
TEST_F(EditAccountTest, ANumberInUseIsRefusedUntilAFreeOneIsTyped) {
  AddAccount({"5", "Ames"});
  AddAccount({"7", "Brown"});
  Type({KeyF10, KeyEnter});
  TypeText("7");
  Step({KeyF10});  // the error box
  CloseBox();      // the form again, as typed
  // The form starts again in field 1, so one Enter leads back to the number, where the 8 typed
  // replaces the 7.
  Type(KeyEnter);
  TypeText("8");
  Step({KeyF10});
  Step({KeyUp});
  Browse();
  ASSERT_EQ(host::headless::SnapshotCount(), 4);
  EXPECT_EQ(BoxMessage(0, "DUPLICATE ENVELOPE NUMBER"), "DUPLICATE ENVELOPE NUMBER");
  EXPECT_EQ(SnapshotTextAt(1, 65, 5, 4), "7\xFA\xFA\xFA");
  EXPECT_EQ(SnapshotTextAt(1, 30, 24, 20), "--- EDIT ACCOUNT ---");
  EXPECT_EQ(ShownEnvelope(2), "8");
  EXPECT_EQ(ShownEnvelope(3), "8") << "8 is the last number: Up beeps";
  // One bell is the refusal of number 7, the other the Up at the end of the index.
  EXPECT_EQ(BellCount(), 2);
  EXPECT_EQ(IndexEntries(store::NumberIndex), (Entries{{"   7", 2}, {"   8", 1}})) << "5 is free again";
  EXPECT_EQ(CountedTextAt(Record(1), 4), "8");
}

TEST_F(EditAccountTest, ARefusedEditWritesNothing) {
  AddAccount({"5", "Ames"});
  AddAccount({"7", "Brown"});
  const std::vector<uint8_t> before = Record(1);
  // AddAccount left record 2 current, so the account to edit is chosen and read by hand. Number
  // and name both change, which shows that a refused number also keeps the name index as it was.
  store::CurrentRecordNumber = 1;
  store::ReadCurrentAccount();
  store::CurrentAccount.EnvelopeNumber = "7";
  store::CurrentAccount.LastName = "Zed";
  // The key must be queued before the call, because the error box waits for it inside
  // ApplyAccountEdit.
  Type(' ');  // closes the error box
  EXPECT_FALSE(ApplyAccountEdit("5", "Ames"));
  EXPECT_EQ(Record(1), before);
  EXPECT_EQ(IndexEntries(store::NumberIndex), (Entries{{"   5", 1}, {"   7", 2}}));
  EXPECT_EQ(IndexEntries(store::NameIndex), (Entries{{"AMES           ", 1}, {"BROWN          ", 2}}));
}

// Up steps to the next higher key and Down to the next lower. In the first case the names end up
// as Baker 2, Young 1, Young 3, Zorn 4, so from account 1 Up shows 3 and two Downs show 1 and 2.
// In the second the renamed account is last, so Up beeps and stays on it.
TEST_F(EditAccountTest, AfterARenameTheArrowsGoOnFromTheNewName) {
  struct Case {
    std::vector<NewAccount> Accounts;
    std::string From, To;
    std::vector<int> Keys;
    Strings Shown;
    int Bells;
  };
  const Case cases[] = {
      {{{"1", "Adams"}, {"2", "Baker"}, {"3", "Young"}, {"4", "Zorn"}}, "adams", "Young",
       {KeyUp, KeyDown, KeyDown}, {"3", "1", "2"}, 0},
      {{{"1", "Adams"}, {"2", "Baker"}}, "adams", "Young", {KeyUp, KeyDown}, {"1", "2"}, 1},
      // Only the case changes: the account keeps its place.
      {{{"1", "smith"}, {"2", "Adams"}, {"3", "Young"}}, "smith", "Smith", {KeyUp, KeyDown, KeyDown},
       {"3", "1", "2"}, 0},
  };
  for (const Case& c : cases) {
    // The fixture was already set up for the test, so each case first takes it down and builds it
    // again, with empty files and no bells counted.
    TearDown();
    SetUp();
    for (const NewAccount& a : c.Accounts) AddAccount(a);
    FindByName(c.From);
    Type(KeyF10);
    TypeText(c.To);
    Step({KeyF10});
    for (int key : c.Keys) Step({key});
    Browse();
    Strings shown = ShownEnvelopes();
    // Snapshot 0 is the search and snapshot 1 the saved edit; those of the arrow keys begin at 2.
    EXPECT_EQ(shown.at(1), "1") << c.To << ": the edited account is shown";
    EXPECT_EQ(SnapshotTextAt(1, 14, 5, 5), c.To);
    EXPECT_EQ(Strings(shown.begin() + 2, shown.end()), c.Shown) << c.To;
    EXPECT_EQ(BellCount(), c.Bells) << c.To;
    // The last name starts at byte 9: the number at byte 4 takes a length byte and four
    // characters. The record keeps the name in the case typed, unlike the index key.
    EXPECT_EQ(CountedTextAt(Record(1), 9), c.To);
    Entries names = IndexEntries(store::NameIndex);
    EXPECT_EQ(names.size(), c.Accounts.size());
    EXPECT_NE(std::find(names.begin(), names.end(), IndexEntry{store::MakeKey(c.To, 0), 1}), names.end());
  }
}

// The keys are padded on the left to four characters, so 50 sorts between 10 and 60. Up from the
// new number shows 60, and two Downs show 50 and 10.
TEST_F(EditAccountTest, InNumberOrderTheBrowseGoesOnFromTheNewNumber) {
  for (const char* n : {"1", "5", "10", "60"}) AddAccount({n, "Same"});
  Step({KeyUp});
  Type({KeyF10, KeyEnter});
  TypeText("50");
  Step({KeyF10});
  Step({KeyUp});
  Step({KeyDown});
  Step({KeyDown});
  Browse();
  EXPECT_EQ(ShownEnvelopes(), (Strings{"5", "50", "60", "50", "10"}));
  EXPECT_EQ(IndexEntries(store::NumberIndex), (Entries{{"   1", 1}, {"  10", 3}, {"  50", 2}, {"  60", 4}}));
  EXPECT_EQ(IndexEntries(store::NameIndex).size(), 4u);
}

// The account has gifts on Sunday 51 only. The edit is made with Sunday 3 shown and must change
// that Sunday alone, which the return to 51 and the bytes on disk both check.
TEST_F(EditAccountTest, FieldsTenAndElevenEditTheGiftsOfTheSundayShown) {
  AddAccount({"5", "Ames", "", 0, 0, 51, 30, 40});
  TypeSunday("3");
  Type(KeyF10);
  ToField(10);
  TypeText("7.5");
  Type(KeyEnter);
  TypeText("2");
  Step({KeyF10});
  Step({host::KeyF9, '5', '1', KeyEnter});
  Browse();
  EXPECT_EQ(SnapshotTextAt(1, 23, 21, 15), "7.50           ");
  EXPECT_EQ(SnapshotTextAt(1, 61, 21, 15), "2.00           ");
  EXPECT_EQ(SnapshotTextAt(2, 23, 21, 5), "30.00");
  const std::vector<uint8_t> record = Record(1);
  // The gift of a Sunday lies six bytes per Sunday after the base of its fund: for Sunday 3 the
  // General Fund is at 451 + 18 = 469 and the Building Fund at 127 + 18 = 145.
  EXPECT_EQ(BytesAt(record, 451 + 6 * 3, 6), (std::vector<uint8_t>{0x83, 0, 0, 0, 0, 0x70})) << "7.5";
  EXPECT_EQ(BytesAt(record, 127 + 6 * 3, 6), (std::vector<uint8_t>{0x82, 0, 0, 0, 0, 0})) << "2";
  EXPECT_EQ(BytesAt(record, 451 + 6 * 51, 6), (std::vector<uint8_t>{0x85, 0, 0, 0, 0, 0x70})) << "30 stays";
}

// The range is checked when the cursor leaves a gift field, not when the form is saved. Each case
// has at least one gift outside 0 to 10000; 12.3456 is within it but has more decimals than the
// screen shows, so a save that went through the shown text would change its bytes.
TEST_F(EditAccountTest, AGiftOutsideTheRangeIsKeptUntilItsFieldIsLeft) {
  struct Case {
    double General, Building;
    std::string Shown;  // the General Fund gift
  };
  const std::string range = "Error value must be in the range 0 to 10000 - press any key & correct";
  for (const Case& c : {Case{-5, 10000.5, "-5.00"}, Case{20000, 12.3456, "20000.00"}}) {
    TearDown();
    SetUp();
    // The gifts go to Sunday 51, the one the browse opens on with the default clock, so no F9 is
    // needed to see them.
    AddAccount({"5", "Ames", "", 0, 0, 51, c.General, c.Building});
    const std::vector<uint8_t> before = Record(1);
    // An edit that never enters the gift fields saves them unchanged.
    Type(KeyF10);
    TypeText("Amos");
    Step({KeyF10});
    // Leaving field 10 refuses the stored gift.
    Type(KeyF10);
    ToField(10);
    Step({KeyEnter});
    Step({'x'});  // the message goes; the cursor stays in field 10
    // Esc drops the second edit, so the record compared below is the one the first edit saved.
    Step({KeyEsc});
    Browse();
    const std::vector<uint8_t> after = Record(1);
    EXPECT_EQ(BytesAt(after, 451 + 6 * 51, 6), BytesAt(before, 451 + 6 * 51, 6)) << c.General;
    EXPECT_EQ(BytesAt(after, 127 + 6 * 51, 6), BytesAt(before, 127 + 6 * 51, 6)) << c.Building;
    EXPECT_EQ(CountedTextAt(after, 9), "Amos");
    EXPECT_EQ(SnapshotTextAt(0, 23, 21, 15), (c.Shown + std::string(15, ' ')).substr(0, 15));
    EXPECT_NE(SnapshotTextAt(1, 1, 24, 80).find(range), std::string::npos) << SnapshotTextAt(1, 1, 24, 80);
    EXPECT_EQ(SnapshotTextAt(2, 30, 24, 20), "--- EDIT ACCOUNT ---") << "the form goes on";
  }
}

// Alt-D inside the form empties the field instead of deleting the account. An empty number is
// padded like any other and takes an entry of its own, below "   6".
TEST_F(EditAccountTest, AnEmptyEnvelopeNumberIsAcceptedWithTheKeyOfFourBlanks) {
  AddAccount({"5", "Ames"});
  AddAccount({"6", "Baker"});
  Type({KeyF10, KeyEnter, KeyAltD});
  Step({KeyF10});
  Step({KeyUp});
  Browse();
  EXPECT_EQ(ShownEnvelopes(), (Strings{"", "6"})) << "four blanks sort first";
  EXPECT_EQ(IndexEntries(store::NumberIndex), (Entries{{"    ", 1}, {"   6", 2}}));
}

TEST_F(EditAccountTest, RenumberingAnAccountWhoseNumberAnotherHoldsLeavesTheOthersEntry) {
  AddAccount({"15", "Ames"});
  AddAccount({"15x", "Brown"});
  // Brown also has 15 on record, without an entry of its own.
  store::CurrentAccount.EnvelopeNumber = "15";
  // The number index refuses a second 15, so the shared number is made by hand: record 2 is
  // rewritten with 15, and then its own entry, 15X, is taken out.
  std::array<uint8_t, 775> bytes{};
  ASSERT_TRUE(store::EncodeAccount(store::CurrentAccount, bytes));
  store::PutRec(store::AccountDataFile, 2, bytes);
  std::string key = " 15X";
  int32_t record = 0;
  store::DeleteKey(store::NumberIndex, record, key);

  // Brown has no number entry, so stepping in number order would not reach it; the name search
  // does.
  FindByName("brown");
  Type({KeyF10, KeyEnter});
  TypeText("16");
  Step({KeyF10});
  Browse();
  EXPECT_EQ(ShownEnvelope(1), "16");
  // The old number 15 leads to the entry of record 1, which must stay, while record 2 gains an
  // entry under 16.
  EXPECT_EQ(IndexEntries(store::NumberIndex), (Entries{{"  15", 1}, {"  16", 2}}));
}

}  // namespace
}  // namespace accounts::testing
