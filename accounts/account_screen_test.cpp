// The account screen: its layout, the values of the account shown, the
// position mark and the error box.
#include <gtest/gtest.h>

#include <string>

#include "accounts/account_screen.h"
#include "accounts/accounts_test_support.h"
#include "accounts/add_accounts.h"
#include "accounts/browse.h"
#include "calendar/calendar.h"
#include "host/headless.h"
#include "kit/error_box.h"
#include "kit/window.h"
#include "store/account_record.h"

namespace accounts::testing {
namespace {

using host::headless::AttributeAt;
using host::headless::TextAt;

// Checks the account screen cell by cell on the headless host, against places written out here
// rather than taken from the screen's own tables, so a shifted table entry is noticed. The
// AccountsTest fixture supplies a clock set to Sunday 51 of 2026 and empty files in which records
// can be stored and reread. All tests but the one for amounts draw the layout first, since values
// are written over it. The colours are whole attribute bytes, background in the high four bits and
// foreground in the low four.
constexpr int kGreenOnBlack = 0x02;
constexpr int kGreyOnBlack = 0x07;
constexpr int kYellowOnBlack = 0x0E;
constexpr int kBlackOnCyan = 0x30;

struct Placed {
  int Column, Row;
  std::string Text;
  int Attribute;
};

// The length of Text decides how many cells are read, so trailing blanks are checked too, in
// character and colour: "7   " at column 65 covers columns 65 to 68.
void ExpectShown(const Placed& p) {
  EXPECT_EQ(TextAt(p.Column, p.Row, static_cast<int>(p.Text.size())), p.Text) << p.Column << "," << p.Row;
  for (int i = 0; i < static_cast<int>(p.Text.size()); ++i)
    EXPECT_EQ(AttributeAt(p.Column + i, p.Row), p.Attribute) << p.Text << " at " << p.Column + i << "," << p.Row;
}

using AccountScreenTest = AccountsTest;

TEST_F(AccountScreenTest, TheLayoutStandsAtItsPlacesInItsColours) {
  DrawAccountScreen();
  const std::string label = calendar::SundayLabel(calendar::CurrentSunday);
  // The places expected on row 19 rest on this label: 19 places of lead text from column 21, 19 of
  // label and one blank end at column 59, so the rule resumes at 60.
  ASSERT_EQ(label, "12/20/26, Sunday 51");
  const Placed placed[] = {
      {1, 1, "\xC9\xCD", kGreenOnBlack},
      {80, 1, "\xBB", kGreenOnBlack},
      {1, 23, "\xC8", kGreenOnBlack},
      {80, 23, "\xBC", kGreenOnBlack},
      {1, 12, "\xBA", kGreenOnBlack},
      {30, 1, " CONTRIBUTOR ACCOUNT ", kYellowOnBlack},
      {3, 5, "Last Name:", kGreyOnBlack},
      {48, 5, "Envelope Number:", kGreyOnBlack},
      {3, 7, "First Name:", kGreyOnBlack},
      {3, 9, "Street:", kGreyOnBlack},
      {3, 11, "City:", kGreyOnBlack},
      {40, 11, "State:", kGreyOnBlack},
      {58, 11, "Zip:", kGreyOnBlack},
      {2, 15, std::string(31, '\xC4'), kGreenOnBlack},
      {33, 15, " Weekly Pledge ", kYellowOnBlack},
      {48, 15, std::string(32, '\xC4'), kGreenOnBlack},
      {3, 17, "General Fund Pledge: $", kGreyOnBlack},
      {40, 17, "Building Fund Pledge: $", kGreyOnBlack},
      {2, 19, std::string(19, '\xC4'), kGreenOnBlack},
      {21, 19, " Contributions for " + label + " ", kYellowOnBlack},
      {60, 19, std::string(20, '\xC4'), kGreenOnBlack},
      {3, 21, "General Fund Gift: $", kGreyOnBlack},
      {40, 21, "Building Fund Gift: $", kGreyOnBlack},
      {1, 24, std::string(80, ' '), kBlackOnCyan},
      {1, 25, std::string(80, ' '), kBlackOnCyan},
  };
  for (const Placed& p : placed) ExpectShown(p);
  EXPECT_EQ(TextAt(2, 3, 78), std::string(78, ' ')) << "the screen was cleared";
}

TEST_F(AccountScreenTest, AmountsHaveTwoDecimalsRoundedHalfAwayFromZeroAMinusAndAreBlankWhenZero) {
  struct Case {
    double Amount;
    std::string Text;
  };
  // 0.125 is an exact tie and must go up to 0.13; 2.675 is stored slightly below its written value
  // and must still give 2.68. The minus disappears when -0.004 rounds to zero.
  const Case cases[] = {
      {25, "25.00"},        {12.5, "12.50"},   {-3.5, "-3.50"},  {0, ""},
      {10000, "10000.00"},  {0.01, "0.01"},    {-0.0, ""},       {-12345678901.5, "-12345678901.50"},
      {1e15, "1E+15"},      {0.125, "0.13"},   {-0.125, "-0.13"}, {2.675, "2.68"},
      {0.004, "0.00"},      {-0.004, "0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(AccountAmountText(c.Amount), c.Text) << c.Amount;
}

TEST_F(AccountScreenTest, EveryValueIsPaddedSoThatAShorterOneCoversALongerOne) {
  DrawAccountScreen();
  store::AccountRecord& a = store::CurrentAccount;
  // The texts fill their fields to the last place, such as 15 letters in the 15-place last name,
  // so a shorter value written later without padding would leave remains.
  a.LastName = "Featherstonehau";
  a.EnvelopeNumber = "1234";
  a.FirstName = "Bartholomew Christopher J";
  a.Street = std::string(40, 'S');
  a.City = std::string(20, 'C');
  a.State = "MN";
  a.Zip = "55401-1234";
  store::Pledge(a.GeneralFund) = 1234.5;
  store::Pledge(a.BuildingFund) = -7;
  store::Gift(a.GeneralFund, 51) = 20;
  store::Gift(a.BuildingFund, 51) = 0.5;
  // This gift must not appear while Sunday 51 is shown. Sunday 3 is shown after ClearAccount,
  // where its blank place proves that the gift was cleared as well.
  store::Gift(a.GeneralFund, 3) = 99;
  ShowCurrentValues(51);
  const Placed full[] = {
      {14, 5, "Featherstonehau", kYellowOnBlack},
      {65, 5, "1234", kYellowOnBlack},
      {15, 7, "Bartholomew Christopher J", kYellowOnBlack},
      {11, 9, std::string(40, 'S'), kYellowOnBlack},
      {9, 11, std::string(20, 'C'), kYellowOnBlack},
      {47, 11, "MN", kYellowOnBlack},
      {63, 11, "55401-1234", kYellowOnBlack},
      {25, 17, "1234.50        ", kYellowOnBlack},
      {63, 17, "-7.00          ", kYellowOnBlack},
      {40, 19, "12/20/26, Sunday 51 ", kYellowOnBlack},
      {23, 21, "20.00          ", kYellowOnBlack},
      {61, 21, "0.50           ", kYellowOnBlack},
  };
  for (const Placed& p : full) ExpectShown(p);

  store::ClearAccount();
  a.LastName = "Ng";
  a.EnvelopeNumber = "7";
  ShowCurrentValues(3);
  const Placed shorter[] = {
      {14, 5, "Ng" + std::string(13, ' '), kYellowOnBlack},
      {65, 5, "7   ", kYellowOnBlack},
      {15, 7, std::string(25, ' '), kYellowOnBlack},
      {11, 9, std::string(40, ' '), kYellowOnBlack},
      {9, 11, std::string(20, ' '), kYellowOnBlack},
      {47, 11, "  ", kYellowOnBlack},
      {63, 11, std::string(10, ' '), kYellowOnBlack},
      {25, 17, std::string(15, ' '), kYellowOnBlack},
      {63, 17, std::string(15, ' '), kYellowOnBlack},
      {40, 19, "01/18/26, Sunday  3 ", kYellowOnBlack},
      {23, 21, std::string(15, ' '), kYellowOnBlack},
      {61, 21, std::string(15, ' '), kYellowOnBlack},
  };
  for (const Placed& p : shorter) ExpectShown(p);
  // "Pledge:" starts at column 16 of the label that begins at column 3; the dollar sign falls on
  // 24, and the four blanks are the first places of the value at 25.
  EXPECT_EQ(TextAt(16, 17, 13), "Pledge: $    ") << "the labels stay";
}

TEST_F(AccountScreenTest, ShowAccountReadsTheRecordAndDropsChangesInMemory) {
  int32_t record = AddAccount({"5", "Ames"});
  DrawAccountScreen();
  store::CurrentRecordNumber = record;
  // This change exists in memory only, so the stored name can come back only if ShowAccount
  // rereads the record.
  store::CurrentAccount.LastName = "Changed";
  ShowAccount(1);
  EXPECT_EQ(store::CurrentAccount.LastName, "Ames");
  EXPECT_EQ(ShownLastName(), "Ames");
}

TEST_F(AccountScreenTest, Sunday53InAYearOf52ShowsTheSundayAfterTheLastAndTheStoredGifts) {
  // With 52 Sundays the last is 12/27/26, so number 53 is labelled one week later, 01/03/27. The
  // record still has a gift place for it.
  ASSERT_EQ(calendar::QuarterLastSunday(4), 52);
  store::ClearAccount();
  store::AccountRecord& a = store::CurrentAccount;
  a.EnvelopeNumber = "9";
  store::Gift(a.GeneralFund, 53) = 4.25;
  store::Gift(a.BuildingFund, 53) = -1;
  ASSERT_TRUE(StoreNewAccount());
  DrawAccountScreen();
  ShowAccount(53);
  EXPECT_EQ(TextAt(40, 19, 20), "01/03/27, Sunday 53 ");
  EXPECT_EQ(TextAt(23, 21, 4), "4.25");
  EXPECT_EQ(TextAt(61, 21, 5), "-1.00");
}

TEST_F(AccountScreenTest, ThePositionMarkShowsTheArrowsOrBlanks) {
  DrawAccountScreen();
  SetPositionMark(true);
  EXPECT_TRUE(BrowsePositioned);
  ExpectShown({5, 25, "\x18\x19", kBlackOnCyan});
  // Clearing after setting shows that the two blanks overwrite the arrows, not merely that the bar
  // was empty.
  SetPositionMark(false);
  EXPECT_FALSE(BrowsePositioned);
  ExpectShown({5, 25, "  ", kBlackOnCyan});
}

TEST_F(AccountScreenTest, TheErrorBoxIsCentredOnTheMessageAndAKeyClosesIt) {
  struct Case {
    std::string Message;
    int Left, Right;
  };
  // Left is 40 less half the length, rounded down, and Right is Left plus the length plus 3: 25
  // characters give 28 and 56, 14 give 33 and 50.
  const Case cases[] = {
      {"DUPLICATE ENVELOPE NUMBER", 28, 56},
      {"INVALID ENVELOPE NUMBER", 29, 55},
      {"NAME NOT FOUND", 33, 50},
      {"ENVELOPE NUMBER NOT FOUND", 28, 56},
  };
  for (const Case& c : cases) {
    // Starting over for each message makes snapshot 0 and the count of pending keys belong to that
    // message alone.
    host::headless::Reset();
    kit::StartKit();
    DrawAccountScreen();
    // The snapshot is queued ahead of the key so that it is taken while the box waits; after the
    // key the live screen shows only what lay beneath.
    host::headless::TypeSnapshot();
    host::headless::Type('x');
    kit::ErrorBox(c.Message);
    ASSERT_EQ(host::headless::SnapshotCount(), 1);
    EXPECT_EQ(host::headless::SnapshotTextAt(0, c.Left, 9, 1), "\xC9") << c.Message;
    EXPECT_EQ(host::headless::SnapshotTextAt(0, c.Right, 11, 1), "\xBC") << c.Message;
    EXPECT_EQ(host::headless::SnapshotTextAt(0, c.Left + 1, 10, c.Right - c.Left - 1), " " + c.Message + " ");
    EXPECT_EQ(host::headless::SnapshotAttributeAt(0, c.Left + 2, 10), 0x4E) << "yellow on red";
    EXPECT_EQ(host::headless::PendingKeys(), 0) << "the key was taken by the box";
    EXPECT_LT(host::headless::ElapsedMilliseconds(), 5000);
    EXPECT_EQ(TextAt(c.Left, 9, 1), " ") << "the screen beneath is back";
  }
}

}  // namespace
}  // namespace accounts::testing
