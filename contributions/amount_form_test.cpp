// The amounts of an envelope: added to the gifts of the Sunday being
// entered and written at once, refused when they are no number or their sum
// no Real6 can hold; and the Sunday changed with Ctrl-Left and Ctrl-Right.
#include <gtest/gtest.h>

#include <string>

#include "contributions/contributions_test_support.h"
#include "kit/form.h"
#include "store/real6.h"

namespace contributions::testing {
namespace {

using host::KeyAltD;
using host::KeyCtrlLeft;
using host::KeyCtrlRight;
using host::KeyEnter;
using host::KeyEsc;
using host::KeyF10;

// Drives the whole entry through the keyboard and checks the records and screens it leaves. A test
// adds accounts, queues all its keys and screen snapshots in order, and then calls RunEntry, which
// works through the queue. Snap returns a number by which Text and AttributeAt look at that screen
// afterwards, so nothing can be checked before the run. Amounts are compared as Real6 values, the
// form in which the record keeps them.
constexpr int kSunday = 51;  // of the fixture's today

// The form's message for a refused amount, centred on row 24.
constexpr int kMessageColumn = 40 - static_cast<int>(kit::kFormInvalidNumberMessage.size()) / 2;

// Works on its own copy and returns it, so the caller's account keeps its old gifts. The amounts
// replace the gifts and are not added to them.
store::AccountRecord WithGifts(store::AccountRecord account, int sunday, double general, double building) {
  store::Gift(account.GeneralFund, sunday) = general;
  store::Gift(account.BuildingFund, sunday) = building;
  return account;
}

// A gift as the file holds it: the nearest Real6.
double Stored(double value) { return store::DecodeReal6(Real6Of(value)); }

TEST_F(EntryTest, AmountsAreAddedToTheGiftsOfTheSunday) {
  struct Case {
    double OldGeneral, OldBuilding;
    std::string General, Building;
    // The numbers the typed texts stand for, written out so that the expected sums do not depend
    // on the parser being tested.
    double AddedGeneral, AddedBuilding;
  };
  const Case cases[] = {
      {0, 0, "10", "", 10, 0},
      {25, 3, "-10", "-.5", -10, -0.5},
      {0, 0, "-10", "", -10, 0},           // the gift may become negative
      {0, 0, ".5", "5.", 0.5, 5},
      {1.25, 0, "1E2", "2.5e-1", 100, 0.25},
      {7, 8, "", "", 0, 0},                // still written, unchanged
      {0, 0, "99999999", "-0", 99999999, 0},
      {0.1, 0, "0.2", "", 0.2, 0},
  };
  std::vector<store::AccountRecord> accounts;
  for (const Case& c : cases) {
    std::string number = std::to_string(accounts.size() + 1);
    store::AccountRecord account = Account(number, "Giver" + number, "Gail");
    // A gift on the Sunday before shows up in the comparison of the whole record if the entry
    // touches the wrong week.
    store::Gift(account.GeneralFund, kSunday - 1) = 40;  // other Sundays stay as they are
    account = WithGifts(account, kSunday, c.OldGeneral, c.OldBuilding);
    accounts.push_back(account);
    AddAccount(account);
    TypeEnvelope(number, c.General, c.Building);
  }
  RunEntry();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    int32_t n = static_cast<int32_t>(i + 1);
    // The old gift was rounded to a Real6 when it was stored, so the sum starts from that rounded
    // value and is rounded once more when written. With 0.1 and 0.2 this can differ from rounding
    // the plain sum.
    double general = Stored(c.OldGeneral) + c.AddedGeneral;
    double building = Stored(c.OldBuilding) + c.AddedBuilding;
    EXPECT_EQ(General(n, kSunday), Real6Of(general)) << c.General;
    EXPECT_EQ(Building(n, kSunday), Real6Of(building)) << c.Building;
    EXPECT_EQ(Record(n), Encoded(WithGifts(accounts[i], kSunday, general, building)))
        << c.General << " / " << c.Building << ": the record is written again, the rest as it was";
  }
  // Two results as plain numbers, independent of the sums computed above: 25 and -10 make 15, and
  // "5." added to nothing makes 5.
  EXPECT_EQ(General(2, kSunday), Real6Of(15));
  EXPECT_EQ(Building(4, kSunday), Real6Of(5));
}

TEST_F(EntryTest, AnEnvelopeEnteredTwiceGivesTheSum) {
  int32_t n = AddAccount(Account("7", "Smith", "John"));
  TypeEnvelope("7", "10", "1.5");
  // The second envelope has to add to the record the first one has just written: 10 + 5 = 15 and
  // 1.5 + 1.5 = 3.
  TypeEnvelope("7", "5", "1.5");
  RunEntry();
  EXPECT_EQ(General(n, kSunday), Real6Of(15));
  EXPECT_EQ(Building(n, kSunday), Real6Of(3));
}

TEST_F(EntryTest, EscInTheAmountFormWritesNothing) {
  int32_t n = AddAccount(Account("7", "Smith", "John"));
  // The record is taken before the run, so that the comparison covers all its bytes and not just
  // the two gifts.
  std::vector<uint8_t> before = Record(n);
  host::headless::TypeText("7");
  host::headless::Type(KeyEnter);
  host::headless::TypeText("10");
  host::headless::Type(KeyEnter);
  host::headless::TypeText("20");
  // Both amounts are typed by now, so this shows that valid texts are not written without F10. The
  // second envelope is left from its first field.
  host::headless::Type(KeyEsc);
  host::headless::TypeText("7");
  host::headless::Type(KeyEnter);
  host::headless::TypeText("30");
  host::headless::Type(host::KeyRightButton);  // the form takes it as Esc
  RunEntry();
  EXPECT_EQ(Record(n), before);
}

TEST_F(EntryTest, TextsThatAreNoNumberAreRefusedAndNothingIsWritten) {
  int32_t n = AddAccount(Account("7", "Smith", "John"));
  std::vector<uint8_t> before = Record(n);
  // "1E99" and "-1E39" are well formed but too large for a Real6; the others are not complete
  // numbers.
  const std::string refused[] = {"1-2", "1.2.3", "-", "1E99", "E", "1E", "-1E39"};
  std::vector<int> shots;
  for (const std::string& text : refused) {
    // On F10, and on leaving the field: each time the message, and the
    // cursor stays in the field until Esc leaves the form.
    host::headless::TypeText("7");
    host::headless::Type(KeyEnter);
    host::headless::TypeText(text);
    host::headless::Type(KeyF10);
    shots.push_back(Snap());
    // The space ends the message. Enter then tries to leave the field with the same text and is
    // refused in turn, so each text gives two snapshots.
    host::headless::Type(' ');
    host::headless::Type(KeyEnter);
    shots.push_back(Snap());
    host::headless::Type({' ', KeyEsc});
  }
  RunEntry();
  EXPECT_EQ(Record(n), before);
  for (int shot : shots) {
    EXPECT_EQ(Text(shot, kMessageColumn, 24, static_cast<int>(kit::kFormInvalidNumberMessage.size())),
              kit::kFormInvalidNumberMessage);
    EXPECT_EQ(AttributeAt(shot, kMessageColumn, 24), 0x0E) << "HighlightText on HighlightBack";
  }
  // One bell for each refusal: seven texts refused twice make 14.
  EXPECT_EQ(host::headless::BellCount(), static_cast<int>(shots.size()));
}

TEST_F(EntryTest, ARefusedFieldKeepsTheCursorUntilItIsCorrected) {
  int32_t n = AddAccount(Account("7", "Smith", "John"));
  host::headless::TypeText("7");
  // The second Enter leaves the General Fund empty, which is accepted because an empty amount
  // counts as 0.
  host::headless::Type({KeyEnter, KeyEnter});  // to the Building Fund
  host::headless::TypeText("1.2.3");
  host::headless::Type({host::KeyUp, ' '});    // refused on the way back; the message ends
  // Alt-D clears the refused text; without it the 4 would be added to "1.2.3" and refused again.
  host::headless::Type(KeyAltD);
  host::headless::TypeText("4");
  host::headless::Type({KeyF10, 'x'});
  RunEntry();
  EXPECT_EQ(General(n, kSunday), Real6Of(0));
  EXPECT_EQ(Building(n, kSunday), Real6Of(4));
}

TEST_F(EntryTest, ASumThatNoReal6HoldsIsRefusedAndCanBeCorrected) {
  struct Case {
    double OldGeneral, OldBuilding;
    std::vector<int> Correction;  // keys after the message: the form starts again at field 1
    double General, Building;     // amounts in the end
  };
  const Case cases[] = {
      {1.7e38, 0, {KeyAltD, '1'}, 1, 0},
      {0, -1.7e38, {KeyEnter, KeyAltD, '-', '1'}, 0, -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string number = std::to_string(i + 1);
    AddAccount(WithGifts(Account(number, "Rich", "Rita"), kSunday, c.OldGeneral, c.OldBuilding));
    host::headless::TypeText(number);
    host::headless::Type(KeyEnter);
    host::headless::TypeText(c.OldGeneral != 0 ? "1E37" : "");
    host::headless::Type(KeyEnter);
    host::headless::TypeText(c.OldBuilding != 0 ? "-1E37" : "");
    host::headless::Type(KeyF10);
    // One snapshot per case, so the case's index is also the number of its screen.
    Snap();
    host::headless::Type(' ');
    for (int key : c.Correction) host::headless::Type(key);
    host::headless::Type({KeyF10, 'x'});
  }
  RunEntry();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    int32_t n = static_cast<int32_t>(i + 1);
    EXPECT_EQ(Text(static_cast<int>(i), kMessageColumn, 24, 14), "Invalid number");
    // The box is drawn before the record is written, so a blank area here shows that the refused
    // sum did not get as far as writing.
    EXPECT_EQ(Text(static_cast<int>(i), 37, 11, 8), std::string(8, ' ')) << "no UPDATING";
    // Adding 1 to 1.7e38 leaves a double unchanged, so the gift keeps its old value. The case
    // shows that the corrected amount is accepted, and that the refused 1E37 is not added.
    EXPECT_EQ(General(n, kSunday), Real6Of(Stored(c.OldGeneral) + c.General));
    EXPECT_EQ(Building(n, kSunday), Real6Of(Stored(c.OldBuilding) + c.Building));
  }
}

TEST_F(EntryTest, CtrlArrowsChangeTheSundayForTheFollowingEnvelopesOfThisRun) {
  int32_t smith = AddAccount(Account("7", "Smith", "John"));
  int32_t jones = AddAccount(Account("8", "Jones", "Jane"));
  host::headless::TypeText("7");
  host::headless::Type({KeyEnter, KeyCtrlRight});
  int moved = Snap();
  // At the last Sunday the key rings the bell and changes nothing; this is the one bell counted
  // below.
  host::headless::Type(KeyCtrlRight);  // Sunday 52 is the last of 2026
  int atEnd = Snap();
  host::headless::TypeText("10");
  host::headless::Type({KeyF10, 'x'});
  int nextEnvelope = Snap();
  // No arrow key is used for this envelope. Its gift still goes to Sunday 52, because the Sunday
  // chosen stays for the rest of the run.
  TypeEnvelope("8", "5", "");
  RunEntry();
  EXPECT_EQ(Text(moved, 20, 8, 41), "ADD CONTRIBUTIONS FOR 12/27/26, Sunday 52");
  EXPECT_EQ(Text(atEnd, 42, 8, 19), "12/27/26, Sunday 52");
  EXPECT_EQ(Text(atEnd, 30, 13, 8), std::string(8, '\xFA')) << "the keys are not typed into the field";
  EXPECT_EQ(Text(nextEnvelope, 42, 8, 19), "12/27/26, Sunday 52");
  EXPECT_EQ(host::headless::BellCount(), 1);
  EXPECT_EQ(General(smith, 52), Real6Of(10));
  EXPECT_EQ(General(jones, 52), Real6Of(5));
  EXPECT_EQ(General(smith, 51), Real6Of(0));

  // The next run starts at CurrentSunday again.
  int start = Snap();
  TypeEnvelope("8", "1", "");
  RunEntry();
  EXPECT_EQ(Text(start, 42, 8, 19), "12/20/26, Sunday 51");
  // The 1 stands alone on Sunday 51: the earlier 5 went to Sunday 52, so the new run did not carry
  // that Sunday over.
  EXPECT_EQ(General(jones, 51), Real6Of(1));
}

TEST_F(EntryTest, CtrlLeftStopsAtSundayOne) {
  SetToday(2026, 1, 1);  // a Thursday before the first Sunday, 4 January
  int32_t n = AddAccount(Account("7", "Smith", "John"));
  host::headless::TypeText("7");
  host::headless::Type({KeyEnter, KeyCtrlLeft});
  int atStart = Snap();
  // Enter moves to the Building Fund, then the Sunday goes from 1 to 2, back to 1, and is held at
  // 1. With the first Ctrl-Left above, that makes the two bells.
  host::headless::Type({KeyEnter, KeyCtrlRight, KeyCtrlLeft, KeyCtrlLeft});
  host::headless::TypeText("3");
  host::headless::Type({KeyF10, 'x'});
  RunEntry();
  EXPECT_EQ(Text(atStart, 42, 8, 19), "01/04/26, Sunday  1");
  EXPECT_EQ(host::headless::BellCount(), 2);
  // The 3 was typed after the move to the second field, so it belongs to the Building Fund, and to
  // the Sunday shown at F10 rather than the one passed through.
  EXPECT_EQ(Building(n, 1), Real6Of(3));
  EXPECT_EQ(Building(n, 2), Real6Of(0));
}

}  // namespace
}  // namespace contributions::testing
