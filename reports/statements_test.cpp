// The statements task on the headless machine: the range dialog and its
// refusals, the walk through the number index, the printed text byte for
// byte, the figures of the quarters, and a cancel during the printing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "host/headless.h"
#include "host/keys.h"
#include "host/printer_device.h"
#include "reports/figure_text.h"
#include "reports/printer.h"
#include "reports/reports.h"
#include "reports/reports_test_support.h"
#include "reports/statement.h"
#include "shell/config.h"
#include "store/account_files.h"
#include "store/indexed_files.h"

namespace reports::testing {
namespace {

using host::headless::SnapshotAttributeAt;
using host::headless::SnapshotTextAt;
using host::headless::Type;
using host::headless::TypeSnapshot;

const std::string kEmptyField(4, '\xFA');
// Line 8 of a statement printed on Tuesday 5 May 2026.
const std::string kMay5 = PrintedLine({{12, "Statement of Contributions Effective Tuesday May 5, 2026"}});

// The envelope numbers of the statements on each page, and whether the
// output ends with a form feed.
struct Pages {
  std::vector<std::vector<std::string>> Envelopes;
  bool EndsWithFormFeed = false;
  bool operator==(const Pages&) const = default;
};

// googletest finds this through argument-dependent lookup and uses it when a comparison of Pages
// fails; a page with 1 and 2 and a page with 5 show as [ 1 2 ][ 5 ] FF.
void PrintTo(const Pages& pages, std::ostream* out) {
  for (const auto& page : pages.Envelopes) {
    *out << "[";
    for (const std::string& e : page) *out << " " << e;
    *out << " ]";
  }
  *out << (pages.EndsWithFormFeed ? " FF" : " no FF");
}

// Cuts the text at its form feeds and takes from each piece what follows each mark up to the
// carriage return. Text after the last form feed counts as a page of its own with EndsWithFormFeed
// false; an empty text gives no pages.
Pages PagesOf(const std::string& printed) {
  Pages pages;
  size_t start = 0;
  while (start < printed.size()) {
    size_t end = printed.find('\f', start);
    std::string page = printed.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::vector<std::string> envelopes;
    const std::string mark = "Envelope Number ";
    for (size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
      size_t from = at + mark.size();
      envelopes.push_back(page.substr(from, page.find('\r', from) - from));
    }
    pages.Envelopes.push_back(envelopes);
    pages.EndsWithFormFeed = end != std::string::npos;
    if (end == std::string::npos) break;
    // When the form feed is the last byte, start now equals the size and the loop ends, so no
    // empty page is added.
    start = end + 1;
  }
  return pages;
}

class StatementsTest : public PrintTaskTest {
 protected:
  // Stores the accounts in the order given, which need not be the order of the number index.
  void AddEnvelopes(std::initializer_list<const char*> envelopes) {
    for (const char* e : envelopes) AddContributor(Contributor(e, "Member" + std::string(e)));
  }
};

// Smith is stored first, yet Adams is printed first because the walk follows the number index. For
// Smith, a general pledge of 25 over 13 Sundays is 325.00 a quarter and 1300.00 over 52. The gifts
// are 25 + 30.50 = 55.50 in the first quarter and 20 + 10.125 = 30.125, printed 30.13, in the
// second; their total 85.625 is printed 85.63.
TEST_F(StatementsTest, APageOfTwoStatementsIsPrintedByteForByte) {
  SetToday(2026, 5, 5);  // Sunday 18, in the second quarter (Sundays 14 to 26)
  store::AccountRecord smith = Contributor("12", "Smith", "John", "1 Main St", "Springfield", "IL", "62701");
  store::Pledge(smith.GeneralFund) = 25;
  store::Pledge(smith.BuildingFund) = 12.5;
  store::Gift(smith.GeneralFund, 1) = 25;
  store::Gift(smith.GeneralFund, 13) = 30.5;
  store::Gift(smith.GeneralFund, 14) = 20;
  store::Gift(smith.GeneralFund, 18) = 10.125;
  store::Gift(smith.GeneralFund, 19) = 99;  // after the current Sunday: not counted
  store::Gift(smith.BuildingFund, 2) = 12.5;
  store::Gift(smith.BuildingFund, 20) = 5;
  AddContributor(smith);
  // The empty fields show that the separators around them are still printed: a blank stands before
  // Adams and another after IL.
  AddContributor(Contributor("7", "Adams", "", "", "Shelbyville", "IL", ""));

  Type(host::KeyF10);  // the defaults: 7 to 12
  PrintStatements();

  const std::string adams =
      StatementHead(kMay5, "7", " Adams", "", "Shelbyville, IL ") +
      Lines({
          PrintedLine({{6, "1st Quarter"}, {20, Amount("$0.00")}, {35, Amount("$0.00")}, {50, Amount("$0.00")},
                  {65, Amount("$0.00")}}),
          PrintedLine({{6, "2nd Quarter"}, {20, Amount("$0.00")}, {35, Amount("$0.00")}, {50, Amount("$0.00")},
                  {65, Amount("$0.00")}}),
          PrintedLine({{6, "3rd Quarter"}, {20, Amount("$0.00")}, {50, Amount("$0.00")}}),
          PrintedLine({{6, "4th Quarter"}, {20, Amount("$0.00")}, {50, Amount("$0.00")}}),
          "\r\n",
          PrintedLine({{6, "Total"}, {20, Amount("$0.00")}, {35, Amount("$0.00")}, {50, Amount("$0.00")},
                  {65, Amount("$0.00")}}),
      });
  const std::string smithText =
      StatementHead(kMay5, "12", "John Smith", "1 Main St", "Springfield, IL 62701") +
      Lines({
          PrintedLine({{6, "1st Quarter"}, {20, Amount("$325.00")}, {35, Amount("$55.50")}, {50, Amount("$162.50")},
                  {65, Amount("$12.50")}}),
          PrintedLine({{6, "2nd Quarter"}, {20, Amount("$325.00")}, {35, Amount("$30.13")}, {50, Amount("$162.50")},
                  {65, Amount("$0.00")}}),
          PrintedLine({{6, "3rd Quarter"}, {20, Amount("$325.00")}, {50, Amount("$162.50")}}),
          PrintedLine({{6, "4th Quarter"}, {20, Amount("$325.00")}, {50, Amount("$162.50")}}),
          "\r\n",
          PrintedLine({{6, "Total"}, {20, Amount("$1300.00")}, {35, Amount("$85.63")}, {50, Amount("$650.00")},
                  {65, Amount("$12.50")}}),
      });
  EXPECT_EQ(Printed(), adams + "\r\n\r\n\r\n" + smithText + "\r\f");
  EXPECT_TRUE(ScreenAsBefore()) << "the window is gone";
  EXPECT_TRUE(PrintingOn);
}

// For the range 1 to 5, statement 2 completes the first page with its form feed, 5 starts the next
// page, and the form feed after the loop of PrintStatements ends that one.
TEST_F(StatementsTest, TheRangeWalksTheNumberIndexTwoStatementsToAPage) {
  struct Case {
    const char* Name;
    std::initializer_list<const char*> Accounts;
    std::string First, Last;  // typed; empty: the default kept
    Pages Expected;
  };
  // With first 5 and last 2 the task still prints 5, since PrintStatements prints the start record
  // before it asks NextInRange about the stop key. The a1 typed in the last case must find account
  // A1.
  const Case cases[] = {
      {"numbers without accounts are skipped", {"1", "2", "5", "30", "40"}, "1", "30", {{{"1", "2"}, {"5", "30"}}, true}},
      {"a last statement first of its page", {"1", "2", "5", "30"}, "1", "5", {{{"1", "2"}, {"5"}}, true}},
      {"the defaults cover the whole index", {"30", "5", "1", "2"}, "", "", {{{"1", "2"}, {"5", "30"}}, true}},
      {"first equals last", {"1", "2", "5"}, "2", "2", {{{"2"}}, true}},
      {"first above last prints the first alone", {"1", "2", "5"}, "5", "2", {{{"5"}}, true}},
      {"letters are keyed in capitals, after the digits", {"7", "12", "A1", "B2"}, "7", "a1",
       {{{"7", "12"}, {"A1"}}, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fixture is already set up when the test begins, so it is torn down first and set up
    // anew; each case then has account files, printed text and a bell count of its own.
    TearDown();
    SetUp();
    AddEnvelopes(c.Accounts);
    TypeRange(c.First, c.Last);
    PrintStatements();
    EXPECT_EQ(PagesOf(Printed()), c.Expected);
    EXPECT_EQ(host::headless::BellCount(), 0);
  }
}

TEST_F(StatementsTest, TheDialogShowsTheRangeAndTheAccountBeingPrinted) {
  AddEnvelopes({"1234", "7", "30"});
  TypeSnapshot();  // the form
  Type(host::KeyF10);
  TypeSnapshot();  // printing the first statement
  PrintStatements();

  const int text = 0x43;       // cyan on red
  const int highlight = 0x4E;  // yellow on red
  EXPECT_EQ(SnapshotTextAt(0, 20, 7, 40), std::string(40, '\xDF'));
  EXPECT_EQ(SnapshotAttributeAt(0, 20, 7), 0x42);
  EXPECT_EQ(SnapshotTextAt(0, 20, 8, 40), std::string(10, ' ') + "PRINTING STATEMENTS" + std::string(11, ' '));
  EXPECT_EQ(SnapshotTextAt(0, 20, 9, 40), std::string(40, '\xC4'));
  // The label takes 32 columns from column 22, so the field begins at column 54 and its 4 columns
  // complete the 36 compared; the number 7 leaves three of them to the fill character.
  EXPECT_EQ(SnapshotTextAt(0, 22, 10, 36), "First Envelope Number to Print: 7\xFA\xFA\xFA");
  EXPECT_EQ(SnapshotTextAt(0, 22, 11, 36), "Last Envelope Number to Print:  1234");
  EXPECT_EQ(SnapshotAttributeAt(0, 54, 10), highlight);
  EXPECT_EQ(SnapshotAttributeAt(0, 54, 11), text);
  EXPECT_EQ(SnapshotTextAt(0, 27, 14, 27), "Press F10 To Start Printing");
  EXPECT_EQ(SnapshotAttributeAt(0, 22, 10), text);
  EXPECT_EQ(SnapshotTextAt(0, 19, 15, 1), "\xDB") << "the shadow";

  EXPECT_EQ(SnapshotTextAt(1, 22, 12, 21), "Printing Account 7   ");
  EXPECT_EQ(SnapshotTextAt(1, 54, 10, 4), "7   ");
  EXPECT_EQ(SnapshotTextAt(1, 54, 11, 4), "1234");
  EXPECT_EQ(SnapshotAttributeAt(1, 54, 10), text);
  EXPECT_EQ(SnapshotTextAt(1, 27, 14, 27), "Press Esc to Halt Printing ");
  EXPECT_TRUE(ScreenAsBefore());
}

// A refusal returns to the form with the typed numbers kept. With 3 and 4, neither of them an
// account, both messages come one after the other.
TEST_F(StatementsTest, NumbersThatNoAccountHasAreRefusedStopNumberFirst) {
  struct Case {
    const char* Name;
    std::string First, Last;
    std::vector<std::string> Messages;
  };
  // Accounts 1, 2, 5, 7 and 30.
  const std::string stop = "    INVALID STOP NUMBER    ";
  const std::string start = "   INVALID START NUMBER    ";
  const Case cases[] = {
      {"7 finds the account, 007 does not", "007", "7", {start}},
      {"a stop number between accounts", "1", "20", {stop}},
      {"both, the stop number first", "3", "4", {stop, start}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    SetUp();
    AddEnvelopes({"1", "2", "5", "7", "30"});
    TypeRange(c.First, c.Last);
    for (size_t i = 0; i < c.Messages.size(); ++i) {
      TypeSnapshot();
      Type(' ');  // ends the message before its 5 seconds
    }
    TypeSnapshot();  // the form again
    Type(host::KeyEsc);
    PrintStatements();

    // One snapshot for each message and one of the form: the indices below rely on this count, so
    // the test stops here if it is wrong.
    ASSERT_EQ(host::headless::SnapshotCount(), static_cast<int>(c.Messages.size()) + 1);
    for (size_t i = 0; i < c.Messages.size(); ++i) {
      EXPECT_EQ(SnapshotTextAt(static_cast<int>(i), 27, 14, 27), c.Messages[i]);
      EXPECT_EQ(SnapshotAttributeAt(static_cast<int>(i), 27, 14), 0x43);
    }
    const int form = static_cast<int>(c.Messages.size());
    EXPECT_EQ(SnapshotTextAt(form, 27, 14, 27), "Press F10 To Start Printing") << "what the message covered";
    EXPECT_EQ(SnapshotTextAt(form, 54, 10, 4), c.First + std::string(4 - c.First.size(), '\xFA'))
        << "the form keeps what was typed";
    EXPECT_EQ(host::headless::BellCount(), static_cast<int>(c.Messages.size())) << "an error beep each";
    EXPECT_EQ(Printed(), "");
    EXPECT_TRUE(ScreenAsBefore());
  }
}

// Only the key is deleted. The account's record stays in the data file, so the task gets past its
// record count and opens the dialog with no index entry to take the defaults from.
TEST_F(StatementsTest, AnEmptyNumberIndexGivesEmptyDefaults) {
  int32_t record = AddContributor(Contributor("7", "Adams"));
  std::string key = store::MakeKey("7", store::kNumberKeyKind);
  store::DeleteKey(store::NumberIndex, record, key);
  TypeSnapshot();
  Type(host::KeyF10);
  for (int message = 0; message < 2; ++message) {
    TypeSnapshot();
    Type(' ');
  }
  Type(host::KeyEsc);
  PrintStatements();
  EXPECT_EQ(SnapshotTextAt(0, 54, 10, 4), kEmptyField);
  EXPECT_EQ(SnapshotTextAt(0, 54, 11, 4), kEmptyField);
  EXPECT_EQ(host::headless::BellCount(), 2) << "both numbers refused";
  EXPECT_EQ(Printed(), "");
}

// Answering N asks the question again and Y gives up, so two questions are expected, each with its
// beep.
TEST_F(StatementsTest, APrinterNotReadyIsAskedAboutUntilY) {
  AddEnvelopes({"1"});
  // The device is closed before LPT1 is exchanged and started again afterwards, so that the
  // printer layer meets the pipe and not the regular file of the set-up.
  host::ClosePrinterDevice();
  std::filesystem::remove("LPT1");
  ASSERT_EQ(::mkfifo("LPT1", 0600), 0);  // a pipe without a reader: not selected
  StartPrinterAsTheProgram();
  Type(host::KeyF10);
  TypeSnapshot();
  Type('n');
  TypeSnapshot();
  Type('y');
  PrintStatements();

  ASSERT_EQ(host::headless::SnapshotCount(), 2);
  for (int shot = 0; shot < 2; ++shot) {
    EXPECT_EQ(SnapshotTextAt(shot, 43, 14, 34), "Printer not ready - abort (Y/N)? N");
    EXPECT_EQ(SnapshotTextAt(shot, 42, 13, 1), "\xDA") << "the single-line box";
    EXPECT_EQ(SnapshotTextAt(shot, 77, 15, 1), "\xD9");
    EXPECT_EQ(SnapshotAttributeAt(shot, 43, 14), 0x30) << "black on cyan";
    // The box starts at column 42, which leaves 15 columns of the Esc prompt, 27 to 41, in view.
    EXPECT_EQ(SnapshotTextAt(shot, 27, 14, 15), "Press Esc to Ha") << "the dialog beneath";
  }
  EXPECT_EQ(host::headless::BellCount(), 2) << "the error beep before each question";
  EXPECT_TRUE(ScreenAsBefore());
}

// With no account stored the record count is below 2 and the task returns before the dialog opens.
TEST_F(StatementsTest, NothingHappensWithoutAccountRecordsAndNothingIsWritten) {
  PrintStatements();  // any key read would end the test: the script is empty
  EXPECT_TRUE(ScreenAsBefore());
  EXPECT_EQ(Printed(), "");

  AddEnvelopes({"1", "2", "3"});
  // Flushed before the bytes are taken, so that a late write of the new accounts is not mistaken
  // for a change made by the printing.
  store::FlushAccountFiles();
  const std::vector<uint8_t> files = AccountFileBytes();
  Type(host::KeyF10);
  PrintStatements();
  // Without this check the comparison of the files would also pass if nothing had been printed.
  EXPECT_NE(Printed(), "");
  EXPECT_EQ(AccountFileBytes(), files);
}

TEST_F(StatementsTest, ChurchDataComesFromTheConfigurationInMemory) {
  AddEnvelopes({"1"});
  shell::Config.ChurchName = "Grace Chapel";
  Type(host::KeyF10);
  PrintStatements();
  EXPECT_NE(Printed().find("\r\n" + std::string(33, ' ') + "Grace Chapel\r\n"), std::string::npos) << Printed();
}

// The first run, not cancelled, gives the reference text: a cancelled run must print a beginning
// of it, and a run answered with N all of it.
TEST_F(StatementsTest, EscYStopsTheOutputWhereItStandsAndEscNChangesNothing) {
  AddEnvelopes({"1", "2", "3"});
  Type(host::KeyF10);
  PrintStatements();
  const std::string whole = Printed();
  ASSERT_EQ(PagesOf(whole), (Pages{{{"1", "2"}, {"3"}}, true}));

  struct Case {
    int KeysBefore;  // other keys typed during the printing, each dropped
    char Answer;
  };
  for (const Case& c : {Case{300, 'Y'}, Case{2500, 'Y'}, Case{300, 'N'}}) {
    SCOPED_TRACE(std::to_string(c.KeysBefore) + " " + c.Answer);
    TearDown();
    SetUp();
    AddEnvelopes({"1", "2", "3"});
    Type(host::KeyF10);
    // The program takes about one queued key for each byte it sends, so the number of x keys sets
    // where Esc strikes: after 300 of them the output must be 298 to 303 bytes long.
    for (int i = 0; i < c.KeysBefore; ++i) Type('x');
    Type(host::KeyEsc);
    TypeSnapshot();
    Type(c.Answer);
    PrintStatements();

    EXPECT_EQ(SnapshotTextAt(0, 41, 14, 22), "Cancel Printing(Y/N)? ");
    const std::string printed = Printed();
    if (c.Answer == 'N') {
      EXPECT_EQ(printed, whole);
      EXPECT_TRUE(PrintingOn);
    } else {
      EXPECT_GE(printed.size(), static_cast<size_t>(c.KeysBefore) - 2);
      EXPECT_LT(printed.size(), static_cast<size_t>(c.KeysBefore) + 4) << "nothing after the cancel";
      EXPECT_EQ(whole.substr(0, printed.size()), printed);
      EXPECT_FALSE(PrintingOn);
    }
    EXPECT_TRUE(ScreenAsBefore());
  }
}

// ComputeFundStatement is given only the fund and takes its Sundays from the calendar that
// SetToday computes. On Sunday 18 the first quarter holds 13 gifts and the second 18 - 13 = 5,
// while the pledge amounts already cover the whole year.
TEST_F(StatementsTest, QuarterFiguresFollowTheCalendar) {
  struct Case {
    const char* Name;
    int Year, Month, Day;
    std::array<double, 4> QuarterPledge;
    std::array<double, 4> QuarterContributions;
    double TotalPledge, TotalContributions;
  };
  // A pledge of 10 and a gift of 1 on every Sunday from 1 to 53.
  const Case cases[] = {
      {"53 Sundays: 14 in the fourth quarter", 2023, 12, 31, {130, 130, 130, 140}, {13, 13, 13, 14}, 530, 53},
      {"52 Sundays, on the first Sunday", 2026, 1, 4, {130, 130, 130, 130}, {1, 0, 0, 0}, 520, 1},
      {"before the first Sunday, on Sunday 1", 2026, 1, 2, {130, 130, 130, 130}, {1, 0, 0, 0}, 520, 1},
      {"Sunday 18: the rest of the year not yet", 2026, 5, 5, {130, 130, 130, 130}, {13, 5, 0, 0}, 520, 18},
      {"leap year from 5 January", 2020, 12, 31, {130, 130, 130, 130}, {13, 13, 13, 13}, 520, 52},
  };
  store::FundRun fund{};
  store::Pledge(fund) = 10;
  // Sunday 53 has a gift even in years of 52 Sundays, where it must stay out: the total is 52 for
  // 2020 and 53 for 2023.
  for (int s = 1; s <= store::kLastSunday; ++s) store::Gift(fund, s) = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetToday(c.Year, c.Month, c.Day);
    FundStatement figures = ComputeFundStatement(fund);
    EXPECT_EQ(figures.QuarterPledge, c.QuarterPledge);
    EXPECT_EQ(figures.QuarterContributions, c.QuarterContributions);
    EXPECT_EQ(figures.TotalPledge, c.TotalPledge);
    EXPECT_EQ(figures.TotalContributions, c.TotalContributions);
  }
}

// The statements across the turn of the year, in both directions: a past
// records' year is printed whole and effective on its last Sunday, one
// still to come owes and holds nothing yet.
TEST_F(StatementsTest, TheRecordsYearSaysWhichSundaysCountAndTheEffectiveDate) {
  // On 3 January 2027, Sunday 1 of that year, records of 2026 still count all their 52 Sundays and
  // are effective on 27 December 2026. Records of 2027 count none while the clock stands in 2026,
  // and 2 on 10 January 2027, for the Sundays 3 and 10 January.
  struct Case {
    int Y, M, D, RecordsYear;
    double TotalContributions;
    const char* Effective;
  };
  // A gift of 1 on every Sunday from 1 to 53.
  const Case cases[] = {
      {2026, 12, 27, 2026, 52, "Sunday December 27, 2026"},
      {2026, 12, 31, 2026, 52, "Thursday December 31, 2026"},
      {2027, 1, 1, 2026, 52, "Sunday December 27, 2026"},
      {2027, 1, 3, 2026, 52, "Sunday December 27, 2026"},
      {2027, 1, 10, 2026, 52, "Sunday December 27, 2026"},
      {2024, 1, 10, 2023, 53, "Sunday December 31, 2023"},
      {2026, 12, 27, 2027, 0, "Sunday December 27, 2026"},
      {2026, 12, 31, 2027, 0, "Thursday December 31, 2026"},
      {2027, 1, 10, 2027, 2, "Sunday January 10, 2027"},
  };
  store::FundRun fund{};
  store::Pledge(fund) = 10;
  for (int s = 1; s <= store::kLastSunday; ++s) store::Gift(fund, s) = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.M) + "/" + std::to_string(c.D) + "/" + std::to_string(c.Y) + " records of " +
                 std::to_string(c.RecordsYear));
    SetToday(c.Y, c.M, c.D);
    // Set after the clock, so that the records' year can differ from today's year when the figures
    // are computed.
    calendar::SetRecordsYear(static_cast<uint16_t>(c.RecordsYear));
    FundStatement figures = ComputeFundStatement(fund);
    EXPECT_EQ(figures.TotalContributions, c.TotalContributions);
    EXPECT_EQ(calendar::EffectiveText, c.Effective);
  }
}

TEST(DollarText, TwoDecimalsRightJustifiedInTwelveColumnsOrStars) {
  EXPECT_EQ(DollarText(25), "      $25.00");
  EXPECT_EQ(DollarText(-3), "      $-3.00");
  // 0.125 is exact in binary, a true half cent, so this pins down that such a half rounds up to
  // 0.13 and not to the even digit, 0.12.
  EXPECT_EQ(DollarText(0.125), "       $0.13");
  EXPECT_EQ(DollarText(-0.001), "       $0.00");
  // The widest amount that fits: dollar sign, eight digits, point and two decimals make 12
  // characters. One more digit makes 13 and gives the stars below.
  EXPECT_EQ(DollarText(99999999.99), "$99999999.99");
  // A figure too wide for its 12 columns is never cut to another figure.
  EXPECT_EQ(DollarText(123456789.5), "************");
  EXPECT_EQ(DollarText(123456789012.0), "************");
  EXPECT_EQ(CountText(1234567890123), "************");
}

}  // namespace
}  // namespace reports::testing

namespace reports::testing {
namespace {

// STATEMNT.TXT in UTF-8 stands in the PC set under each statement, one
// empty line below the totals; in the place of a pipe it is refused in
// words and nothing is printed.
TEST_F(StatementsTest, TheClosingParagraphStandsUnderEachStatementAndAPipeIsRefused) {
  AddEnvelopes({"7", "12"});
  // The stream is a temporary destroyed at the end of this statement, so the file is closed and
  // complete before the task reads it. The two bytes C3 BC are to be printed as the single byte
  // 81, and the three-byte dash as a plain hyphen.
  std::ofstream("STATEMNT.TXT") << "F\xC3\xBCr Ihre Gaben \xE2\x80\x94 danke.\n";
  Type(host::KeyF10);
  PrintStatements();
  const std::string printed = Printed();
  // The first line end closes the line of totals, the second is the empty line, and 7 blanks stand
  // before the text.
  const std::string paragraph = "\r\n\r\n" + std::string(7, ' ') + "F\x81r Ihre Gaben - danke.\r\n";
  size_t first = printed.find(paragraph);
  ASSERT_NE(first, std::string::npos) << printed;
  EXPECT_NE(printed.find(paragraph, first + 1), std::string::npos) << "under the second statement too";
  EXPECT_EQ(PagesOf(printed), (Pages{{{"7", "12"}}, true}));

  std::filesystem::remove("STATEMNT.TXT");
  ASSERT_EQ(::mkfifo("STATEMNT.TXT", 0600), 0);
  // No F10 this time: the paragraph is read before the range dialog opens, so the next key read is
  // the one that closes the error box.
  TypeSnapshot();
  Type(' ');
  PrintStatements();
  EXPECT_EQ(Printed(), printed) << "nothing more printed";
  EXPECT_NE(SnapshotTextAt(0, 1, 10, 79).find("STATEMNT.TXT IS NOT A REGULAR FILE - NOTHING PRINTED"), std::string::npos);
}

}  // namespace
}  // namespace reports::testing
