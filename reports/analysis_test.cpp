// The contribution analysis: its figures on a fixture built for the edge
// cases, the screen, and the printed page byte for byte.
#include "reports/analysis.h"

#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "calendar/calendar.h"
#include "host/headless.h"
#include "host/keys.h"
#include "kit/text.h"
#include "kit/window.h"
#include "reports/analysis_lines.h"
#include "reports/figure_text.h"
#include "reports/reports.h"
#include "reports/reports_test_support.h"
#include "shell/background.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "store/account_files.h"
#include "store/account_record.h"
#include "store/data_file.h"

namespace reports {
namespace {

using host::headless::Type;

// One entry sets the amount of both funds for its Sunday; a fund without a gift is given as 0.
struct Gift {
  int Sunday;
  double General, Building;
};

// Each test starts with an empty data file and a known date, adds accounts with Add, and then runs
// the analysis on its own or through the screen or the page. The date may be moved later with
// SetToday, since the gifts are stored by Sunday number and not by date.
class AnalysisTest : public testing::PrintTest {
 protected:
  // The base class is set up first, and the calendar last. The file made here holds no records, so
  // the first account added becomes record 1.
  void SetUp() override {
    PrintTest::SetUp();
    shell::ChooseColorScheme();
    shell::Config.ChurchName = "First Church of Springfield";
    store::MakeFile(store::AccountDataFile, "TITHORA.DAT", store::kAccountRecordLength);
    // Wednesday 10 May 2023: Sunday 19 of a year of 53 Sundays, whose
    // quarters end with Sundays 13, 26, 39 and 53.
    SetToday(2023, 5, 10);
  }
  // Undone in the reverse order of SetUp: the data file is closed while the base class's set-up
  // still stands.
  void TearDown() override {
    store::CloseFile(store::AccountDataFile);
    PrintTest::TearDown();
  }

  // The calendar is computed again after each change of the clock, because the figures and
  // FiguresShown go by the calendar's values. Setting the clock alone would leave the Sundays of
  // the date before.
  static void SetToday(int year, int month, int day) {
    host::headless::SetClock({year, month, day, 10, 0, 0, 0});
    calendar::ComputeCalendar();
  }

  // Writes one account straight to the data file, without touching an index, and returns its
  // record number.
  static int32_t Add(const std::string& envelope, double generalPledge, double buildingPledge,
                     const std::vector<Gift>& gifts) {
    store::AccountRecord account;
    account.EnvelopeNumber = envelope;
    account.LastName = "Member" + envelope;
    store::Pledge(account.GeneralFund) = generalPledge;
    store::Pledge(account.BuildingFund) = buildingPledge;
    // Both funds are assigned for each gift, so a second entry for the same Sunday would replace
    // the first in both, even with a 0, and not add to it.
    for (const Gift& g : gifts) {
      store::Gift(account.GeneralFund, g.Sunday) = g.General;
      store::Gift(account.BuildingFund, g.Sunday) = g.Building;
    }
    std::array<uint8_t, store::kAccountRecordSize> bytes{};
    // EXPECT and not ASSERT, since googletest's ASSERT macros return without a value and so cannot
    // stand in a function that returns a record number.
    EXPECT_TRUE(store::EncodeAccount(account, bytes));
    int32_t record = 0;
    store::AddRec(store::AccountDataFile, record, bytes);
    return record;
  }

  // The accounts of the edge cases, with the figures they give below.
  static void AddFixture() {
    Add("1", 10, 0, {{1, 10, 0}, {14, 20, 0}, {20, 100, 0}});  // Sunday 20 lies after CurrentSunday
    Add("2", 20, 5, {{5, 30, 0}, {2, 0, -4}});                 // its only Building gift is negative
    Add("3", 30, -3, {{19, 0, 7.5}});                          // a negative pledge; a gift on CurrentSunday
    // The amounts are far above those of the other accounts, so a deleted record that slipped into
    // a sum or a count would change the figures of both funds plainly.
    int32_t deleted = Add("4", 1000, 1000, {{3, 1000, 1000}});
    Add("5", 0, 0, {{53, 50, 0}, {13, 0, 2.125}});  // no pledge; the last Sunday of quarter 1
    // Deleted only once account 5 is in, so that the deleted record lies between live ones and the
    // reading has to go past it to reach the last.
    store::DeleteRec(store::AccountDataFile, deleted);
  }
};

TEST_F(AnalysisTest, FiguresCountUpToTheCurrentSundayAndSkipDeletedRecords) {
  // General pledges are 10 + 20 + 30 = 60 from three accounts, and the gifts that count are 10 +
  // 20 + 30 = 60 from two. Building pledges are 5 - 3 = 2, and its gifts -4 + 7.5 + 2.125 = 5.625.
  AddFixture();
  ComputeAnalysis(70, 1, 15, 0);
  const FundFigures& general = ContributionAnalysis[kGeneralFundIndex];
  EXPECT_EQ(general.PledgingCount, 3);
  EXPECT_EQ(general.ContributingCount, 2) << "account 5 gave only after CurrentSunday";
  EXPECT_DOUBLE_EQ(general.AnnualPledge, 52 * 60);
  EXPECT_DOUBLE_EQ(general.PledgesDue, 19 * 60);
  EXPECT_DOUBLE_EQ(general.ContributionsToDate, 60);
  // Quarter 1 holds 10 of account 1 and 30 of account 2; quarter 2 holds the 20 given on Sunday
  // 14, the first after the quarter's end at 13.
  EXPECT_EQ(general.QuarterContributions, (std::array<double, 4>{40, 20, 0, 0}));
  // The two averages divide by different weeks: the pledge by the 53 Sundays of the year, the
  // contribution by the 19 Sundays so far. Each then divides by its own count of accounts, here 3
  // and 2.
  EXPECT_EQ(DollarText(general.AverageWeeklyPledge), "      $19.62") << "52 x 60 / 53 / 3";
  EXPECT_EQ(DollarText(general.AverageWeeklyContribution), "       $1.58") << "60 / 19 / 2";

  const FundFigures& building = ContributionAnalysis[kBuildingFundIndex];
  EXPECT_EQ(building.PledgingCount, 1) << "a negative pledge does not count";
  // Accounts 3 and 5 count. Account 2 does not, though its -4 is still in the sums below.
  EXPECT_EQ(building.ContributingCount, 2) << "a negative gift does not count";
  EXPECT_DOUBLE_EQ(building.AnnualPledge, 52 * 2);
  EXPECT_DOUBLE_EQ(building.PledgesDue, 19 * 2);
  EXPECT_DOUBLE_EQ(building.ContributionsToDate, 5.625);
  // -4 on Sunday 2 and 2.125 on Sunday 13 give -1.875. The 7.5 of Sunday 19 falls into quarter 2,
  // which shows that the current Sunday itself is included.
  EXPECT_EQ(building.QuarterContributions, (std::array<double, 4>{-1.875, 7.5, 0, 0}));
  EXPECT_EQ(DollarText(building.AverageWeeklyPledge), "       $1.96");
  EXPECT_EQ(DollarText(building.AverageWeeklyContribution), "       $0.15") << "0.148...";

  // Every record read, the deleted one too, advanced the progress number.
  EXPECT_EQ(host::headless::TextAt(70, 1, 2), "5 ");
  // The attribute holds the background in the high four bits and the foreground in the low four: 0
  // and 15 give 0x0F.
  EXPECT_EQ(host::headless::AttributeAt(70, 1), 0x0F);
  EXPECT_EQ(store::CurrentRecordNumber, 5);
  EXPECT_EQ(store::CurrentAccount.EnvelopeNumber, "5");
}

// The progress number gains its digits as it grows, and is cut at the
// right edge of the screen.
TEST_F(AnalysisTest, TheProgressNumberGrowsByDigitsAndStopsAtTheEdge) {
  const struct {
    int records, column;
    const char* shown;
  } cases[] = {{9, 79, "9 "}, {10, 79, "10"}, {100, 78, "100"}, {100, 79, "10"}};
  for (const auto& c : cases) {
    // The file is made anew for each case, so that the record numbers start at 1 again and the
    // last number written is the number of accounts added.
    store::MakeFile(store::AccountDataFile, "TITHORA.DAT", store::kAccountRecordLength);
    for (int i = 1; i <= c.records; ++i) Add(std::to_string(i), 1, 0, {});
    // Clearing the row gives column 80 a known blank and the attribute 0x07. That is how the
    // 9-record case can tell that its single digit at column 79 left the next cell alone.
    kit::ClearArea(1, 25, 80, 25, 0x07);
    ComputeAnalysis(c.column, 25, 14, 1);
    // The columns from the start to the right edge, both included: 81 - 79 = 2, room for only the
    // first two digits of 100.
    const int width = 81 - c.column;
    EXPECT_EQ(host::headless::TextAt(c.column, 25, width), c.shown) << c.records << " at " << c.column;
    // From the tenth record on a digit reaches column 80 in the colours passed in, 14 on 1, which
    // is 0x1E.
    EXPECT_EQ(host::headless::AttributeAt(80, 25), c.records >= 10 ? 0x1E : 0x07) << c.records << " at " << c.column;
  }
}

TEST_F(AnalysisTest, FiguresOfAYearOf52SundaysAndOfTheFirstDaysOfJanuary) {
  Add("1", 10, 0, {{1, 12, 0}});
  Add("2", 20, 0, {{1, 4, 0}});
  // This account pledges but gives nothing, so the pledge average divides by 3 accounts and the
  // contribution average by 2.
  Add("3", 30, 0, {});
  SetToday(2026, 12, 22);  // Sunday 51 of 52
  // Column 0 and row 0 lie outside the screen, so the records are read without a progress number.
  ComputeAnalysis(0, 0, 0, 0);
  // 52 x 60 / 52 / 3 = 20. The year's own number of Sundays is the divisor, so in a year of 52 the
  // result is the plain mean of the pledges.
  EXPECT_EQ(DollarText(ContributionAnalysis[0].AverageWeeklyPledge), "      $20.00");
  // Saturday 1 January 2022 lies before the first Sunday: CurrentSunday is 1.
  SetToday(2022, 1, 1);
  ComputeAnalysis(0, 0, 0, 0);
  // One week of pledges is due, 1 x 60. The gifts of 12 and 4 make 16, over 1 Sunday and 2 givers,
  // which gives 8.
  EXPECT_DOUBLE_EQ(ContributionAnalysis[0].PledgesDue, 60);
  EXPECT_DOUBLE_EQ(ContributionAnalysis[0].AverageWeeklyContribution, 8);
  EXPECT_EQ(host::headless::RowText(1), std::string(80, ' ')) << "no progress off the screen";
}

// The analysis across the turn of the year: the records' year, not the
// clock's, says which Sundays count.  2026 has 52 Sundays, 2023 has 53.
TEST_F(AnalysisTest, TheRecordsYearSaysWhichSundaysCount) {
  // A gift is stored for Sunday 53 even where the year has only 52. Its 100 must stay out of the
  // figures of 2026, which are 5 + 7 = 12, and come into those of 2023, which are 112.
  Add("1", 10, 0, {{1, 5, 0}, {52, 7, 0}, {53, 100, 0}});
  struct Case {
    int Y, M, D, RecordsYear;
    double PledgesDue, ToDate, Fourth;
  };
  // The pledge due is 10 for each Sunday that counts: 52 give 520, 53 give 530, 2 give 20, and a
  // year not yet begun gives 0.
  const Case cases[] = {
      {2026, 12, 27, 2026, 520, 12, 7},   // Sunday 52: the last of 2026
      {2027, 1, 10, 2026, 520, 12, 7},    // a past year counts whole
      {2027, 1, 1, 2026, 520, 12, 7},
      {2024, 1, 5, 2023, 530, 112, 107},  // 53 Sundays: Sunday 53 counts
      {2026, 12, 31, 2027, 0, 0, 0},      // a year still to come: nothing yet
      {2027, 1, 10, 2027, 20, 5, 0},      // Sunday 2 of 2027
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.M) + "/" + std::to_string(c.D) + "/" + std::to_string(c.Y) + " records of " +
                 std::to_string(c.RecordsYear));
    SetToday(c.Y, c.M, c.D);
    // Set after SetToday, so that the records' year of this row is the one in force when the
    // figures are computed, whatever the clock's year is.
    calendar::SetRecordsYear(static_cast<uint16_t>(c.RecordsYear));
    ComputeAnalysis(0, 0, 0, 0);
    const FundFigures& general = ContributionAnalysis[kGeneralFundIndex];
    EXPECT_DOUBLE_EQ(general.PledgesDue, c.PledgesDue);
    EXPECT_DOUBLE_EQ(general.ContributionsToDate, c.ToDate);
    EXPECT_DOUBLE_EQ(general.QuarterContributions[3], c.Fourth);
    EXPECT_EQ(general.ContributingCount, c.ToDate > 0 ? 1 : 0);
    // In the row of the future year both the Sundays and the givers are 0, and 0 / 0 in doubles is
    // not a number; the average has to stay finite there too.
    EXPECT_TRUE(std::isfinite(general.AverageWeeklyContribution));
  }
}

TEST_F(AnalysisTest, FigureTextsTakeTwelveColumns) {
  const std::pair<double, const char*> amounts[] = {
      {12.5, "      $12.50"},        {-3, "      $-3.00"},       {0, "       $0.00"},
      {0.125, "       $0.13"},       {-0.125, "      $-0.13"},   {99999999.99, "$99999999.99"},
      {-9999999.99, "$-9999999.99"},
      // 13 characters: shown as stars, never cut to another figure.
      {100000000, "************"},   {-10000000, "************"},
  };
  // The amounts 0.125 and -0.125 are exact in binary, so they are true halves and show rounding
  // away from zero. The widest amounts that fit use all 12 columns; a minus sign takes one of
  // them, so the negative limit has one digit fewer.
  for (const auto& [amount, text] : amounts) EXPECT_EQ(DollarText(amount), text) << amount;
  EXPECT_EQ(CountText(0), "           0");
  EXPECT_EQ(CountText(100000), "      100000");
}

TEST_F(AnalysisTest, AQuarterShowsItsFiguresFromTheSundayAfterTheQuarterBefore) {
  const struct {
    int month, day;
    std::array<bool, 4> shown;
  } cases[] = {
      {3, 26, {true, false, false, false}},  // Sunday 13, the last of quarter 1
      {4, 2, {true, true, false, false}},    // Sunday 14
      {9, 30, {true, true, true, false}},    // Sunday 39
      {10, 1, {true, true, true, true}},     // Sunday 40
  };
  // The dates come in pairs on either side of a quarter's end. On Sunday 13 the test for quarter 2
  // is 13 < 13, so it stays hidden; on Sunday 14 it is 13 < 14. Quarter 4 turns the same way
  // between Sundays 39 and 40.
  for (const auto& c : cases) {
    SetToday(2023, c.month, c.day);
    for (const AnalysisLine& line : kAnalysisLines) {
      // Lines with quarter 0 have no entry in the array of four expectations; index 0 - 1 would
      // lie outside it.
      if (line.Quarter == 0) continue;
      EXPECT_EQ(FiguresShown(line), c.shown[static_cast<size_t>(line.Quarter - 1)])
          << c.month << "/" << c.day << " quarter " << line.Quarter;
    }
  }
}

// The analysis of records of another year than the clock's names that year
// under its title; in the records' own year it gives today's date alone.
TEST_F(AnalysisTest, TheDateLineNamesTheRecordsYearWhenItIsNotTheClocks) {
  SetToday(2027, 1, 4);
  calendar::SetRecordsYear(2026);
  EXPECT_EQ(AnalysisDateLine(), "Records of 2026 - Monday January 4, 2027");
  calendar::SetRecordsYear(2027);
  EXPECT_EQ(AnalysisDateLine(), "Monday January 4, 2027");
}

TEST_F(AnalysisTest, TheScreenShowsTheFiguresUntilAKey) {
  AddFixture();
  shell::BuildBackgroundScreen();
  // The snapshot is queued ahead of the key, so it is taken when ShowAnalysis comes to wait for
  // one. The keys must be queued before the call, and the picture kept, because the screen is gone
  // again when the call returns.
  host::headless::TypeSnapshot();
  Type('x');
  ShowAnalysis();
  // What the terminal showed while the data file was read.
  EXPECT_EQ(host::headless::ShownTextAt(41, 12, 1), "\xC9");
  EXPECT_EQ(host::headless::ShownTextAt(43, 13, 15), "Reading Account");

  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  auto text = [](int column, int row, int length) { return host::headless::SnapshotTextAt(0, column, row, length); };
  auto attr = [](int column, int row) { return host::headless::SnapshotAttributeAt(0, column, row); };
  EXPECT_EQ(text(1, 1, 1), "\xC9");
  EXPECT_EQ(attr(1, 1), 0x02);
  EXPECT_EQ(text(80, 24, 1), "\xBA");
  EXPECT_EQ(text(27, 2, 27), "First Church of Springfield");
  EXPECT_EQ(attr(27, 2), 0x07);
  EXPECT_EQ(text(30, 3, 21), "CONTRIBUTION ANALYSIS");
  EXPECT_EQ(attr(30, 3), 0x0F);
  EXPECT_EQ(text(29, 4, 22), "Wednesday May 10, 2023");
  EXPECT_EQ(text(41, 6, 32), "General Fund       Building Fund");
  // The rules are as long as their headings, 12 and 13 characters. The second begins at column 60,
  // one before the Building figures, so that both end at column 72.
  EXPECT_EQ(text(41, 7, 32), std::string(12, '\xC4') + std::string(7, ' ') + std::string(13, '\xC4'));
  EXPECT_EQ(text(5, 9, 25), "Number Of People Pledging");
  EXPECT_EQ(attr(5, 9), 0x07);
  // A figure fills 12 columns, so the General one spans 41 to 52 and the Building one 61 to 72,
  // with 8 blanks between them.
  EXPECT_EQ(text(41, 9, 32), "           3        " "           1");
  EXPECT_EQ(attr(41, 9), 0x0E);
  EXPECT_EQ(text(41, 12, 32), "    $3120.00        " "     $104.00");
  // The exact Building sum is -1.875, and only its text is rounded, to -1.88.
  EXPECT_EQ(text(41, 16, 32), "      $40.00        " "      $-1.88");
  EXPECT_EQ(text(41, 17, 32), "      $20.00        " "       $7.50");
  EXPECT_EQ(text(5, 18, 25), "3rd Quarter Contributions");
  // The label ends at column 29; from there on the row must be blank, not show zeros.
  EXPECT_EQ(text(30, 18, 50), std::string(50, ' ')) << "quarter 3 has not begun";
  EXPECT_EQ(text(41, 22, 32), "       $1.58        " "       $0.15");
  EXPECT_EQ(text(33, 25, 15), " Press Any Key ");
  EXPECT_EQ(attr(33, 25), 0x0E);
  // The Reading Account window is gone, and so is the screen afterwards.
  EXPECT_EQ(text(41, 12, 12), "    $3120.00");
  // ShowAnalysis put back the background that was built before the call, and it left no window on
  // the stack.
  EXPECT_EQ(host::headless::RowText(1), std::string(80, '\xB0'));
  EXPECT_EQ(kit::WindowDepth(), 0);
  shell::DisposeBackgroundScreen();
}

// $123456789012.00 is 16 characters: on the screen and on paper it shows
// as a row of stars in its 12 columns, never as $12345678901.
TEST_F(AnalysisTest, AFigureTooWideForItsColumnsShowsAsStarsOnTheScreenAndOnPaper) {
  Add("1", 0, 0, {{1, 123456789012.0, 0}});
  shell::BuildBackgroundScreen();
  host::headless::TypeSnapshot();
  Type('x');
  ShowAnalysis();
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  // Only the General figure turns to stars. They keep the 12 columns, so the gap and the Building
  // figure stay in place.
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 41, 14, 32), std::string(12, '*') + std::string(8, ' ') + "       $0.00");
  shell::DisposeBackgroundScreen();

  StartPrinterAsTheProgram();
  PrintAnalysis();
  EXPECT_NE(Printed().find(std::string(12, '*')), std::string::npos) << Printed();
  EXPECT_EQ(Printed().find("$12345678901"), std::string::npos) << Printed();
}

// The pairs follow the order of kAnalysisLines, General first. The two empty pairs are quarters 3
// and 4, which have not begun on Sunday 19. Pledges due are 19 x 60 = 1140 and 19 x 2 = 38. The
// whole page and the page cut short are both compared with this text.
std::string FixturePage() {
  return testing::AnalysisPage("First Church of Springfield", "Wednesday May 10, 2023",
                               {{{"           3", "           1"},
                                 {"           2", "           2"},
                                 {"    $3120.00", "     $104.00"},
                                 {"    $1140.00", "      $38.00"},
                                 {"      $60.00", "       $5.63"},
                                 {"      $40.00", "      $-1.88"},
                                 {"      $20.00", "       $7.50"},
                                 {"", ""},
                                 {"", ""},
                                 {"      $19.62", "       $1.96"},
                                 {"       $1.58", "       $0.15"}}});
}

TEST_F(AnalysisTest, ThePrintedPageByteForByte) {
  AddFixture();
  StartPrinterAsTheProgram();
  Type({'a', 'b'});  // typed before the printing starts: dropped, nothing else
  PrintAnalysis();
  EXPECT_EQ(Printed(), FixturePage());
  // Printing sets this switch, and it must be on again afterwards, or the next print would start
  // switched off.
  EXPECT_TRUE(PrintingOn);
  EXPECT_EQ(kit::WindowDepth(), 0);
}

TEST_F(AnalysisTest, EscAndYesInTheMiddleLeaveTheRestOfThePageUnprinted) {
  AddFixture();
  StartPrinterAsTheProgram();
  // One key is looked at before each character: 300 go out, then Esc, Y.
  for (int i = 0; i < 300; ++i) Type('x');
  Type(host::KeyEsc);
  host::headless::TypeSnapshot();
  // The snapshot stands between Esc and Y, so it shows the question while it waits for its answer,
  // with the printing window still behind it.
  Type('Y');
  PrintAnalysis();
  // The keys are used up one for each character: the 300 that are not Esc let 300 characters out,
  // and the 301st stops the page before its character.
  EXPECT_EQ(Printed(), FixturePage().substr(0, 300));
  EXPECT_TRUE(PrintingOn) << "set again on the way out";
  EXPECT_EQ(kit::WindowDepth(), 0);
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  auto text = [](int column, int row, int length) { return host::headless::SnapshotTextAt(0, column, row, length); };
  EXPECT_EQ(text(22, 7, 34), std::string(34, '\xDF'));
  EXPECT_EQ(text(24, 8, 30), "Printing Contribution Analysis");
  // The progress number stays at 5, the last record read, since the reading is over before the
  // first character is printed.
  EXPECT_EQ(text(24, 10, 18), "Reading Account 5 ");
  EXPECT_EQ(text(24, 11, 13), "Printing.....");
  EXPECT_EQ(text(24, 12, 16), "Press Esc to hal");
  EXPECT_EQ(text(41, 14, 22), "Cancel Printing(Y/N)? ");
}

TEST_F(AnalysisTest, NothingIsShownOrPrintedWithoutAccounts) {
  StartPrinterAsTheProgram();
  // A copy of the whole screen, so that a window opened and left standing, or anything written,
  // shows up in the comparison. No key is queued, as nothing should wait for one.
  host::ScreenImage before = host::Display();
  PrintAnalysis();
  EXPECT_EQ(Printed(), "");
  EXPECT_TRUE(host::Display() == before);
}

}  // namespace
}  // namespace reports
