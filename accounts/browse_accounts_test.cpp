// Browsing: the start, stepping in either order, searching, the Sunday
// shown, and deleting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "accounts/accounts_test_support.h"
#include "accounts/browse.h"
#include "host/headless.h"
#include "host/keys.h"
#include "kit/text.h"
#include "kit/window.h"
#include "store/account_files.h"
#include "store/indexed_files.h"
#include "store/store_test_support.h"

namespace accounts::testing {
namespace {

using host::KeyAltD;
using host::KeyDown;
using host::KeyEnter;
using host::KeyEsc;
using host::KeyF10;
using host::KeyLeft;
using host::KeyRight;
using host::KeyUp;
using host::headless::BellCount;
using host::headless::SnapshotTextAt;
using host::headless::Type;
using Strings = std::vector<std::string>;

// Tests queue their keys first and then call Browse, which plays them. Each Step, search and
// CloseBox ends in one snapshot, so snapshot n belongs to the n-th of these calls, counted from 0.
class BrowseTest : public AccountsTest {
 protected:
  // Envelope numbers 10, 2, 1, 5 at records 1 to 4; in last-name order
  // Adams (10), Smith (2), smith (5), Young (1).
  void AddFourAccounts() {
    // Record, number and name order all differ, so a step in the wrong order shows a wrong
    // account. "Smith" and "smith" share one name key and stand in record order, 2 before 4.
    AddAccount({"10", "Adams"});
    AddAccount({"2", "Smith"});
    AddAccount({"1", "Young"});
    AddAccount({"5", "smith"});
  }

  // Runs the browse to the end of the script and Esc.
  void Browse() {
    RunBrowse();
    EXPECT_EQ(host::headless::RowText(1), std::string(80, '\xB0')) << "the background is back";
  }

  // The two columns after "F8" in the key help bar: up and down arrows while the browse is
  // positioned, blanks while it is not.
  std::string Mark(int snapshot) { return SnapshotTextAt(snapshot, 5, 25, 2); }
};

TEST_F(BrowseTest, WithNoAccountEverAddedItReturnsAtOnce) {
  // An unusual attribute over the whole screen makes any drawing visible, and an Esc left unread
  // proves that the key loop was never entered.
  kit::ClearScreen(0x1E);
  Type(KeyEsc);
  BrowseAccounts();
  EXPECT_EQ(host::headless::PendingKeys(), 1) << "no key was read";
  EXPECT_EQ(host::headless::RowText(12), std::string(80, ' '));
  EXPECT_EQ(host::headless::AttributeAt(1, 1), 0x1E) << "nothing was drawn";
}

TEST_F(BrowseTest, ItStartsOnTheLowestNumberWithTheKeyHelpBar) {
  AddFourAccounts();
  Step({});
  Browse();
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  EXPECT_EQ(ShownEnvelope(0), "1") << "keys are right-justified: 1 before 10";
  EXPECT_EQ(ShownLastName(0), "Young");
  EXPECT_EQ(SnapshotTextAt(0, 29, 24, 23), "--- BROWSE ACCOUNTS ---");
  // The bar is written with three blanks after F8; the position mark then replaces the first two.
  EXPECT_EQ(SnapshotTextAt(0, 3, 25, 14), "F8\x18\x19 - Account");
  EXPECT_EQ(SnapshotTextAt(0, 21, 25, 13), "F9\x1B\x1A - Sunday");
  EXPECT_EQ(SnapshotTextAt(0, 38, 25, 13), "AltD - Delete");
  EXPECT_EQ(SnapshotTextAt(0, 55, 25, 10), "F10 - Edit");
  EXPECT_EQ(SnapshotTextAt(0, 69, 25, 10), "Esc - Quit");
  EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 5, 25), 0x30);
  EXPECT_EQ(SnapshotTextAt(0, 40, 19, 20), "12/20/26, Sunday 51 ") << "the current Sunday";
}

// A step past the end takes the index off its entries, and StepAccount steps back once to recover.
// At 10, Up beeps and stays, and the next Down must give 5; without the recovery it would only
// come back to 10. A key with no meaning here, such as x, does nothing and does not beep.
TEST_F(BrowseTest, TheArrowsStepInNumberOrderAndBeepAtEitherEnd) {
  AddFourAccounts();
  struct Case {
    int Key;
    std::string Shown;
  };
  const Case steps[] = {
      {KeyUp, "2"},   {KeyUp, "5"},   {host::KeyMouseUp, "10"}, {KeyUp, "10"},  // beeps
      {KeyDown, "5"}, {KeyDown, "2"}, {host::KeyMouseDown, "1"}, {KeyDown, "1"},  // beeps
      {KeyUp, "2"},   {'x', "2"},
  };
  Strings expected;
  for (const Case& c : steps) {
    Step({c.Key});
    expected.push_back(c.Shown);
  }
  Browse();
  EXPECT_EQ(ShownEnvelopes(), expected);
  EXPECT_EQ(BellCount(), 2);
}

// The same key leads to different accounts depending on the last search: Up from 5 gives 1 (Young)
// in name order but 10 in number order.
TEST_F(BrowseTest, ASearchChoosesTheOrderTheArrowsStepIn) {
  AddFourAccounts();
  FindByNumber("2");
  Step({KeyUp});
  FindByName("smith");  // the first Smith in the name index: record 2
  Step({KeyUp});
  Step({KeyUp});
  Step({KeyUp});  // Young is the last name: beeps
  Step({KeyDown});
  Step({KeyDown});
  Step({KeyDown});
  Step({KeyDown});  // Adams is the first name: beeps
  FindByNumber("5");
  Step({KeyUp});
  Browse();
  EXPECT_EQ(ShownEnvelopes(), (Strings{"2", "5", "2", "5", "1", "1", "5", "2", "10", "10", "5", "10"}));
  EXPECT_EQ(BellCount(), 2);
}

// The two indexes stop differently after a failed search. The number index is left between 2 and
// 5, so Up gives 5. The name index, which allows equal keys, is left on the entry after the
// missing one, so Up goes past it. The order changes even though the name was not found: in number
// order the last Up would have shown 10.
TEST_F(BrowseTest, ASearchThatFailsKeepsTheAccountAndStepsOnFromWhereTheKeyWouldBe) {
  AddFourAccounts();
  FindByNumber("3");
  CloseBox();
  Step({KeyUp});  // the next number after 3
  FindByName("Baker");
  CloseBox();
  Step({KeyUp});  // in last-name order now, on from the entry the failed search left

  Browse();
  ASSERT_EQ(host::headless::SnapshotCount(), 6);
  EXPECT_EQ(BoxMessage(0, "ENVELOPE NUMBER NOT FOUND"), "ENVELOPE NUMBER NOT FOUND");
  EXPECT_EQ(ShownEnvelope(0), "1") << "the account shown stays";
  EXPECT_EQ(Mark(1), "\x18\x19");
  EXPECT_EQ(ShownEnvelope(2), "5");
  EXPECT_EQ(BoxMessage(3, "NAME NOT FOUND"), "NAME NOT FOUND");
  EXPECT_EQ(ShownEnvelope(4), "5");
  EXPECT_EQ(ShownEnvelope(5), "5")
      << "the failed search left the name index on Smith (2), the first name after Baker; Up goes on to smith (5)";
  // Exactly two, so the last Up did step: smith is the account already shown, and a step refused
  // with a beep would look the same on screen.
  EXPECT_EQ(BellCount(), 2) << "two error beeps";
}

TEST_F(BrowseTest, EscAtEitherPromptOfTheSearchChangesNothing) {
  AddFourAccounts();
  Step({KeyUp});
  Step({host::KeyF8, KeyEsc});
  Step({KeyUp});
  // Enter on an empty envelope number goes on to the last-name prompt, where Esc gives up the
  // search.
  Step({host::KeyF8, KeyEnter, KeyEsc});
  Step({KeyUp});
  Browse();
  EXPECT_EQ(ShownEnvelopes(), (Strings{"2", "2", "5", "5", "10"})) << "still in number order";
}

TEST_F(BrowseTest, ThePromptsStandInSingleFramesOverRows6To8) {
  AddFourAccounts();
  // Each prompt is left open while its snapshot is taken and is closed by the keys that follow.
  Type(host::KeyF8);
  Step({});
  Type(KeyEnter);
  Step({});
  Type(KeyEsc);
  Type(host::KeyF9);
  Step({});
  Type(KeyEsc);
  Type(KeyAltD);
  Step({});
  Type(KeyEsc);
  Browse();
  struct Case {
    int Left, Right;
    std::string Prompt;
    std::string Field;
  };
  // Each frame just encloses its prompt and field: 23 + 4 characters and two borders make 29
  // columns, 27 to 55.
  const Case cases[] = {
      {27, 55, "Enter Envelope Number: ", "\xFA\xFA\xFA\xFA"},
      {24, 57, "Enter Last Name: ", std::string(15, '\xFA')},
      {32, 49, "Enter Sunday: ", "51"},
      {27, 56, "Delete This Account (Y/N)? ", "N"},
  };
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(SnapshotTextAt(i, c.Left, 6, 1), "\xDA") << c.Prompt;
    EXPECT_EQ(SnapshotTextAt(i, c.Right, 8, 1), "\xD9") << c.Prompt;
    EXPECT_EQ(SnapshotTextAt(i, c.Left + 1, 7, static_cast<int>(c.Prompt.size() + c.Field.size())), c.Prompt + c.Field);
    EXPECT_EQ(host::headless::SnapshotAttributeAt(i, c.Left + 1, 7), 0x30) << "black on cyan";
  }
}

// F9 brings its number into 1..53, so 0 gives 1 and 60 gives 53, while Right stops at the last
// Sunday of the year, 52. The three beeps are Left at 1, Right at 53 and Right at 52. Stepping to
// another account keeps the Sunday, so Up on Sunday 52 shows the 5.50 of account 2.
TEST_F(BrowseTest, TheSundayShownIsTypedOrSteppedWithinTheYear) {
  AddAccount({"1", "Young", "", 0, 0, 1, 11, 12});
  AddAccount({"2", "Ames", "", 0, 0, 52, 5.5, 0});
  struct Case {
    std::vector<int> Keys;
    std::string Sunday;  // the label's number
    std::string General;
  };
  // "0" and "60" are typed over the Sunday shown (51).
  const Case cases[] = {
      {{host::KeyF9, '0', KeyEnter}, " 1", "11.00"},
      {{KeyLeft}, " 1", "11.00"},  // beeps
      {{KeyRight}, " 2", ""},
      {{host::KeyF9, '6', '0', KeyEnter}, "53", ""},
      {{KeyRight}, "53", ""},  // beeps: the year has 52 Sundays
      {{KeyLeft}, "52", ""},
      {{KeyUp}, "52", "5.50"},
      {{KeyRight}, "52", "5.50"},  // beeps
      {{host::KeyF9, KeyEsc}, "52", "5.50"},
      {{host::KeyF9, '7', KeyEnter}, " 7", ""},
  };
  for (const Case& c : cases) {
    for (int key : c.Keys) Type(key);
    Step({});
  }
  Browse();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    EXPECT_EQ(SnapshotTextAt(i, 57, 19, 2), cases[i].Sunday) << "step " << i;
    // Padded to five columns, so that a Sunday without a gift must show blanks and not the remains
    // of an earlier amount.
    EXPECT_EQ(SnapshotTextAt(i, 23, 21, 5), (cases[i].General + "     ").substr(0, 5)) << "step " << i;
  }
  EXPECT_EQ(BellCount(), 3);
  EXPECT_EQ(BrowseSunday, 7);
}

// Snapshots 0 to 3 show account 2 surviving each answer other than yes; 4 to 9 show the empty
// account, where the steps, delete and edit beep but the Sunday still moves. Only the search at
// snapshot 10 makes the browse positioned again.
TEST_F(BrowseTest, DeletingAsksFirstAndLeavesTheBrowseNotPositioned) {
  AddFourAccounts();
  Step({KeyUp});               // 2, Smith, record 2
  Step({KeyAltD, 'n'});
  Step({KeyAltD, KeyEsc});
  Step({KeyAltD, KeyEnter});   // the answer starts as N
  Step({KeyAltD, 'y'});
  Step({KeyUp});               // beeps
  Step({KeyDown});             // beeps
  Step({KeyAltD});             // beeps
  Step({KeyF10});              // beeps
  Step({KeyRight});            // the label changes over the blank values
  FindByNumber("10");
  Step({KeyDown});
  Browse();
  EXPECT_EQ(ShownEnvelopes(), (Strings{"2", "2", "2", "2", "", "", "", "", "", "", "10", "5"}));
  EXPECT_EQ(Mark(3), "\x18\x19");
  EXPECT_EQ(Mark(4), "  ");
  EXPECT_EQ(SnapshotTextAt(4, 14, 5, 15), std::string(15, ' '));
  EXPECT_EQ(SnapshotTextAt(4, 40, 19, 20), "12/20/26, Sunday 51 ") << "the label stays";
  EXPECT_EQ(SnapshotTextAt(9, 40, 19, 20), "12/27/26, Sunday 52 ");
  EXPECT_EQ(Mark(10), "\x18\x19");
  EXPECT_EQ(BellCount(), 4);

  // On disk, after the flush at the end: record 2 heads the free list and
  // neither index holds it.
  std::vector<uint8_t> data = ReadBytes(FilePath(store::kDataFileName));
  // The header starts with the number of the first free record, then the count of free ones. Each
  // freed record links to the next, and -1 ends the list.
  EXPECT_EQ(Int32At(data, 0), 2) << "FreeListHead";
  EXPECT_EQ(Int32At(data, 4), 1) << "FreeCount";
  EXPECT_EQ(Int32At(data, 2 * 775), -1) << "the link of the freed record";
  EXPECT_EQ(IndexEntries(store::NumberIndex), (std::vector<IndexEntry>{{"   1", 3}, {"   5", 4}, {"  10", 1}}));
  EXPECT_EQ(IndexEntries(store::NameIndex),
            (std::vector<IndexEntry>{{"ADAMS          ", 1}, {"SMITH          ", 4}, {"YOUNG          ", 3}}));
}

TEST_F(BrowseTest, WhileTheDataDirectoryCannotBeWrittenTheAccountsAreOnlyLookedAt) {
  AddFourAccounts();
  // Everything must be on disk before the bytes are read, or the flush at the end of the browse
  // could change the file by itself.
  store::FlushAccountFiles();
  const std::vector<uint8_t> data = store::testing::ReadBytes(store::AccountDataFile.FileName);
  store::DataDirectoryReadOnly = true;
  Step({KeyAltD});  // refused in the error box
  CloseBox();
  Step({KeyF10});
  CloseBox();
  Step({KeyUp});
  Browse();
  // The flag is global and would make later tests in the same process refuse changes too.
  store::DataDirectoryReadOnly = false;
  ASSERT_EQ(host::headless::SnapshotCount(), 5);
  EXPECT_EQ(BoxMessage(0, store::kReadOnlyRefusal), store::kReadOnlyRefusal);
  EXPECT_EQ(BoxMessage(2, store::kReadOnlyRefusal), store::kReadOnlyRefusal);
  EXPECT_EQ(ShownEnvelope(4), "2") << "the browse goes on";
  EXPECT_EQ(BellCount(), 2);
  EXPECT_TRUE(store::testing::ReadBytes(store::AccountDataFile.FileName) == data);
}

// The freed record stays in the file, so the record count is still 2 and the second browse does
// not return at once as it does for a file with no account ever added. It finds the number index
// empty and starts not positioned.
TEST_F(BrowseTest, AfterDeletingTheOnlyAccountTheNextBrowseShowsTheEmptyAccount) {
  AddAccount({"1", "Young", "Ann", 20});
  Step({KeyAltD, 'Y'});
  Browse();
  Step({});
  Step({KeyUp});
  Browse();
  ASSERT_EQ(host::headless::SnapshotCount(), 3);
  EXPECT_EQ(ShownEnvelope(1), "");
  EXPECT_EQ(SnapshotTextAt(1, 25, 17, 15), std::string(15, ' '));
  EXPECT_EQ(Mark(1), "  ");
  EXPECT_EQ(BellCount(), 1) << "Up beeps";
}

TEST_F(BrowseTest, ADeletionStopsWhereAnIndexEntryIsMissing) {
  AddAccount({"1", "Young"});
  AddAccount({"2", "Ames"});
  // Record 2 without its name entry.
  std::string key = "AMES           ";
  int32_t record = 2;
  store::DeleteKey(store::NameIndex, record, key);
  ASSERT_TRUE(store::AccessOK);
  Step({KeyUp});
  Step({KeyAltD, 'Y'});
  Step({KeyUp});
  Browse();
  // The number entry is already gone when the missing name entry stops the deletion, so the record
  // is neither freed nor cleared from the screen. The browse still gives up its position, and the
  // last Up cannot step.
  EXPECT_EQ(ShownEnvelopes(), (Strings{"2", "2", "2"})) << "the values stay, not positioned";
  EXPECT_EQ(Mark(1), "  ");
  EXPECT_EQ(IndexEntries(store::NumberIndex), (std::vector<IndexEntry>{{"   1", 1}}));
  std::vector<uint8_t> data = ReadBytes(FilePath(store::kDataFileName));
  EXPECT_EQ(Int32At(data, 0), -1) << "the record is not freed";
  EXPECT_EQ(CountedTextAt(data, 2 * 775 + 9), "Ames");
}

// The number index holds one entry for 15, and it belongs to Ames at record 1. DeleteOwnNumberKey
// compares that owner with Brown's record 2 and leaves the entry alone, and the deletion goes on
// to the name entry and the record.
TEST_F(BrowseTest, DeletingAnAccountWhoseNumberAnotherHoldsDeletesItAndLeavesTheOthersEntry) {
  // A fatal failure inside a helper ends only the helper; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(AddTwoAccountsSharingNumber15());

  // Brown has no number entry of its own, so only the name index leads to it.
  FindByName("brown");
  Step({KeyAltD, 'Y'});
  Step({KeyUp});  // beeps: not positioned
  Browse();
  EXPECT_EQ(ShownEnvelopes(), (Strings{"15", "", ""}));
  EXPECT_EQ(Mark(1), "  ");
  EXPECT_EQ(IndexEntries(store::NumberIndex), (std::vector<IndexEntry>{{"  15", 1}})) << "Ames keeps its entry";
  EXPECT_EQ(IndexEntries(store::NameIndex), (std::vector<IndexEntry>{{"AMES           ", 1}}));
  std::vector<uint8_t> data = ReadBytes(FilePath(store::kDataFileName));
  EXPECT_EQ(Int32At(data, 0), 2) << "Brown's record heads the free list";
  EXPECT_EQ(Int32At(data, 4), 1) << "FreeCount";
  EXPECT_EQ(CountedTextAt(data, 775 + 9), "Ames");
  EXPECT_EQ(BellCount(), 1);
}

TEST_F(BrowseTest, KeysTypedAheadWhileAKeyIsHandledAreDiscarded) {
  AddFourAccounts();
  // These keys are already waiting when the first is read, and BrowseAccounts discards what waits
  // after each key it handles. One Up takes effect, from 1 to 2; all three would have reached 10.
  // Keys queued with Type are not discarded, which is why the closing Esc still arrives.
  host::headless::TypeAhead({KeyUp, KeyUp, KeyUp});
  Browse();
  EXPECT_EQ(store::CurrentAccount.EnvelopeNumber, "2");
}

}  // namespace
}  // namespace accounts::testing
