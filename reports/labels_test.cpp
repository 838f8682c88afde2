// The mailing-label task on the headless machine: the cuts of the label
// lines, rows of three printed byte for byte, the rows of a range, and a
// cancel during the printing.
#include <gtest/gtest.h>

#include <string>

#include "host/headless.h"
#include "host/keys.h"
#include "reports/labels.h"
#include "reports/printer.h"
#include "reports/reports.h"
#include "reports/reports_test_support.h"

namespace reports::testing {
namespace {

using host::headless::Type;
using host::headless::TypeSnapshot;

class LabelsTest : public PrintTaskTest {
 protected:
  void AddEnvelopes(int count) {
    for (int i = 1; i <= count; ++i) AddContributor(Contributor(std::to_string(i), "Member"));
  }
};

// A closing "\r\f" adds nothing to the count, because its CR has no LF after it.
size_t LinesIn(const std::string& printed) {
  size_t lines = 0;
  for (size_t at = printed.find("\r\n"); at != std::string::npos; at = printed.find("\r\n", at + 1)) ++lines;
  return lines;
}

// LabelOf is called directly, without printing. The cuts bring a full line to exactly 20: a last
// name of 15 leaves 19 - 15 = 4 of the first name, and 4 + 1 + 15 = 20; a zip of 10 leaves 5 of
// the city, and 5 + 2 + 2 + 1 + 10 = 20.
TEST_F(LabelsTest, LabelLinesAreCutToTwentyCharacters) {
  struct Case {
    const char* Name;
    store::AccountRecord Account;
    std::array<std::string, kLabelLines> Lines;
  };
  const Case cases[] = {
      {"a last name of 15 leaves 4 of the first name",
       Contributor("1234", "Abercrombie-Fit", "Christopher", "12 Elm", "Springfield", "IL", "62701"),
       {"1234", "Chri Abercrombie-Fit", "12 Elm", "Springfiel, IL 62701"}},
      {"Smith leaves 14", Contributor("7", "Smith", "Bartholomew Jonathan"),
       {"7", "Bartholomew Jo Smith", "", ",  "}},
      {"a zip of 10 leaves 5 of the city", Contributor("8", "Lee", "Ann", "", "Springfield", "IL", "62701-1234"),
       {"8", "Ann Lee", "", "Sprin, IL 62701-1234"}},
      {"an empty zip leaves 15 and ends with the blank",
       Contributor("9", "Lee", "Ann", "", "Cape Girardeau County", "MO", ""),
       {"9", "Ann Lee", "", "Cape Girardeau , MO "}},
      {"a long street is cut to 20", Contributor("10", "Lee", "", "12345 North Lincoln Avenue West"),
       {"10", " Lee", "12345 North Lincoln ", ",  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const store::AccountRecord& a = c.Account;
    // LabelOf unpacks these texts by position, so their order has to stay as it is, the last name
    // before the first.
    const LabelText label = LabelOf({a.EnvelopeNumber, a.LastName, a.FirstName, a.Street, a.City, a.State, a.Zip});
    for (size_t line = 0; line < kLabelLines; ++line) EXPECT_EQ(LabelLine(label, line), c.Lines[line]) << line;
  }
}

// Four accounts make one full row and one with a single label. Envelope 10 has to follow 3,
// although as text it would sort right after 1.
TEST_F(LabelsTest, RowsOfThreeArePrintedByteForByteAfterTheLayoutIsSetAgain) {
  AddContributor(Contributor("1", "Adams", "Ann", "1 Oak St", "Springfield", "IL", "62701"));
  AddContributor(Contributor("2", "Baker", "Bob", "2 Elm St", "Shelbyville", "IL", "62565"));
  AddContributor(Contributor("3", "Clark", "Cy", "3 Ash St", "Capital City", "IL", "62702"));
  AddContributor(Contributor("10", "Davis", "Dee", "10 Pine Rd", "Ogdenville", "IL", ""));
  // Left in force, a page length of 3 would turn line ends into form feeds, and a width of 40
  // would break the rows before column 55.
  SetPrintLayout("", 3, 40);  // a layout the task must not print with
  Type(host::KeyF10);
  PrintLabels();

  // PrintRow leaves the fourth label line open: the first of its three closing line ends finishes
  // it, the other two are the empty lines. FormFeed sends a CR ahead of the form feed.
  const std::string expected =
      PrintedLine({{3, "1"}, {29, "2"}, {55, "3"}}) +
      PrintedLine({{3, "Ann Adams"}, {29, "Bob Baker"}, {55, "Cy Clark"}}) +
      PrintedLine({{3, "1 Oak St"}, {29, "2 Elm St"}, {55, "3 Ash St"}}) +
      PrintedLine({{3, "Springfiel, IL 62701"}, {29, "Shelbyvill, IL 62565"}, {55, "Capital Ci, IL 62702"}}) +
      "\r\n\r\n" +
      PrintedLine({{3, "10"}}) +
      PrintedLine({{3, "Dee Davis"}}) +
      PrintedLine({{3, "10 Pine Rd"}}) +
      PrintedLine({{3, "Ogdenville, IL "}}) + "\r\n\r\n" + "\r\f";
  EXPECT_EQ(Printed(), expected);
  EXPECT_TRUE(ScreenAsBefore()) << "the window is gone";
}

// The tab is below 30, so RowIsPlain fails and PrintRow places each label by itself. "1\tOak St"
// then moves the column only from 3 to 10, and 19 blanks lead to 29; RowLine would count the tab
// and leave 18.
TEST_F(LabelsTest, AControlCharacterInATextMovesNoColumnAndTheNextLabelStaysAtItsColumn) {
  AddContributor(Contributor("1", "Adams", "Ann", "1\tOak St", "Springfield", "IL", "62701"));
  AddContributor(Contributor("2", "Baker", "Bob", "2 Elm St", "Shelbyville", "IL", "62565"));
  Type(host::KeyF10);
  PrintLabels();

  // The tab moves no column: the blanks to column 29 are one more.
  const std::string expected = PrintedLine({{3, "1"}, {29, "2"}}) + PrintedLine({{3, "Ann Adams"}, {29, "Bob Baker"}}) +
                               "  1\tOak St" + std::string(19, ' ') + "2 Elm St\r\n" +
                               PrintedLine({{3, "Springfiel, IL 62701"}, {29, "Shelbyvill, IL 62565"}}) +
                               "\r\n\r\n" + "\r\f";
  EXPECT_EQ(Printed(), expected);
}

TEST_F(LabelsTest, EachRowTakesSixLinesAndOneFormFeedEndsTheRun) {
  struct Case {
    const char* Name;
    int Accounts;
    std::string First, Last;  // typed; empty: the default kept
    size_t Lines;
  };
  // Each row ends six lines, so seven accounts take 3 * 6 = 18. With first above last, FillRow
  // still takes the starting account before NextInRange tests the range, hence one label.
  const Case cases[] = {
      {"seven accounts give three rows", 7, "", "", 18},
      {"three accounts give one full row", 5, "2", "4", 6},
      {"first above last prints the first label alone", 5, "4", "2", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // One fixture serves the whole loop, so each case is set up anew to keep out the accounts and
    // output before it.
    TearDown();
    SetUp();
    AddEnvelopes(c.Accounts);
    TypeRange(c.First, c.Last);
    PrintLabels();
    const std::string printed = Printed();
    EXPECT_EQ(LinesIn(printed), c.Lines);
    EXPECT_EQ(printed.find('\f'), printed.size() - 1) << "one form feed, at the end";
    EXPECT_EQ(printed.substr(0, 3), "  " + (c.First.empty() ? std::string("1") : c.First)) << "the first label";
  }
}

TEST_F(LabelsTest, TheDialogIsThatOfTheStatementsWithItsOwnTexts) {
  AddEnvelopes(2);
  Type(host::KeyF10);
  // The snapshot is queued behind F10 to be taken while the task runs, because PrintLabels removes
  // its window before it returns.
  TypeSnapshot();
  PrintLabels();
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 20, 8, 40),
            std::string(10, ' ') + "PRINT MAILING LABELS" + std::string(10, ' '));
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 22, 12, 22), "Printing Labels.....  ");
}

TEST_F(LabelsTest, EscYStopsTheRowWhereItStandsAndEscNChangesNothing) {
  AddEnvelopes(7);
  Type(host::KeyF10);
  PrintLabels();
  const std::string whole = Printed();

  for (char answer : {'Y', 'N'}) {
    SCOPED_TRACE(answer);
    TearDown();
    SetUp();
    AddEnvelopes(7);
    Type(host::KeyF10);
    // The key test comes before each character here and the hook ignores an x, so these pass with
    // the first 100 characters. Esc is read before the 101st, which Y then drops.
    for (int i = 0; i < 100; ++i) Type('x');
    Type({host::KeyEsc, answer});
    PrintLabels();
    const std::string printed = Printed();
    if (answer == 'N') {
      EXPECT_EQ(printed, whole);
    } else {
      EXPECT_EQ(printed, whole.substr(0, 100));
      EXPECT_FALSE(PrintingOn);
    }
    EXPECT_TRUE(ScreenAsBefore());
  }
}

// No key is typed: the task returns on the record count, before it asks for a range.
TEST_F(LabelsTest, NothingHappensWithoutAccountRecords) {
  PrintLabels();
  EXPECT_TRUE(ScreenAsBefore());
  EXPECT_EQ(Printed(), "");
}

}  // namespace
}  // namespace reports::testing
