/*
 * Exports small data files through AccountsCsv, parses the text back and checks the rows: their
 * order, their texts, the gifts to date, the names of the Sunday columns and the independence from
 * record order. The date given on opening decides which gifts count as to date and how many
 * Sundays have a column of their own, so a test sets it before it exports. Tests that go through
 * several files close each one before they open the next.
 */
#include "export/accounts_csv.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "calendar/calendar.h"
#include "export/export_test_support.h"
#include "figures/amount_text.h"
#include "host/exit_codes.h"
#include "reports/statement.h"

namespace exporter {
namespace {

using testing::ExportFixture;
using testing::FixtureAccounts;
using testing::ParseCsv;
using testing::WriteDataFile;
using ExportCsv = ExportFixture;

// What a statement prints as total contributions of a fund.
double StatementTotal(const store::FundRun& fund) { return reports::ComputeFundStatement(fund).TotalContributions; }

// Seven name and address columns, two pledges and two totals to date come first: 7 + 2 + 2 = 11,
// counted from 0. General Fund Sunday s is at 11 + s - 1, and the Building Fund gift of that
// Sunday lies 53 columns further on.
constexpr size_t kFirstSundayColumn = 11;

TEST_F(ExportCsv, AccountsComeInEnvelopeOrderWithTheirTextsQuotedAndInUtf8) {
  Open(2026, 3, 10);  // Sunday 10
  std::vector<std::vector<std::string>> rows = ParseCsv(AccountsCsv());
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), kFirstSundayColumn + 2 * 53);
  // As plain text "12" would come before "7"; the number key puts 7 first and the number with a
  // letter after both.
  EXPECT_EQ(rows[1][0], "7");
  EXPECT_EQ(rows[2][0], "12");
  EXPECT_EQ(rows[3][0], "A1");

  const std::vector<std::string>& smith = rows[2];
  EXPECT_EQ(std::vector<std::string>(smith.begin(), smith.begin() + 11),
            (std::vector<std::string>{"12", "Smith, Jr.", "Anna \"Nan\"", "1 Main St  Apt 2", "Zürich", "ZH", "8001",
                                      "10.00", "5.00", "30.50", "5.00"}));
  EXPECT_EQ(rows[1][1], "Müller");
  // Parsing has taken the CSV quotes away, so what remains shows the apostrophe that keeps a
  // spreadsheet from running the name as a formula.
  EXPECT_EQ(rows[3][1], "'=HYPERLINK(\"x\")");
  // Sunday 11 lies after the current Sunday: in its column, not to date.
  EXPECT_EQ(smith[kFirstSundayColumn + 10], "7.00");
  EXPECT_EQ(smith[kFirstSundayColumn + 53 + 10], "7.00");
}

TEST_F(ExportCsv, TheGiftsToDateAreTheTotalsOfTheStatements) {
  Open(2026, 7, 1);  // in the third quarter
  std::vector<std::vector<std::string>> rows = ParseCsv(AccountsCsv());
  std::vector<store::AccountRecord> accounts = FixtureAccounts();
  // Rows follow envelope numbers and not the fixture's order: 7, 12 and A1 are its accounts 2, 0
  // and 3. Account 1 has no row.
  const store::AccountRecord* byRow[] = {&accounts[2], &accounts[0], &accounts[3]};
  for (size_t i = 0; i < 3; ++i) {
    // The expected text comes from ComputeFundStatement, the row's from SumContributions; the two
    // have to agree to the cent.
    EXPECT_EQ(rows[i + 1][9], figures::TwoDecimalText(StatementTotal(byRow[i]->GeneralFund))) << rows[i + 1][0];
    EXPECT_EQ(rows[i + 1][10], figures::TwoDecimalText(StatementTotal(byRow[i]->BuildingFund))) << rows[i + 1][0];
  }
  EXPECT_EQ(rows[1][9], "11.25");  // 15.25 - 5 + 1: a negative gift counts, a later one not yet
}

TEST_F(ExportCsv, TheSundayColumnsAreNamedByTheirDatesAndA52SundayYearLeavesThe53rdEmpty) {
  struct Year {
    int Number;
    std::string First, Last, Fifty3rd;
    std::string Fifty3rdGift;
  };
  // 2023 begins on a Sunday, so its 53rd Sunday is day 1 + 52 * 7 = 365, December 31. In 2026 the
  // 52nd is December 27 and no other follows.
  const Year years[] = {
      {2026, "General Fund 2026-01-04", "General Fund 2026-12-27", "General Fund Sunday 53", ""},
      {2023, "General Fund 2023-01-01", "General Fund 2023-12-24", "General Fund 2023-12-31", "9.00"},
  };
  for (const Year& year : years) {
    Open(year.Number, 12, 31);
    std::vector<std::vector<std::string>> rows = ParseCsv(AccountsCsv());
    installation::CloseAccountData();
    const std::vector<std::string>& header = rows[0];
    EXPECT_EQ(header[kFirstSundayColumn], year.First);
    EXPECT_EQ(header[kFirstSundayColumn + 51], year.Last);
    EXPECT_EQ(header[kFirstSundayColumn + 52], year.Fifty3rd);
    // The 18 characters are the 14 of "Building Fund " and the 4 of the year.
    EXPECT_EQ(header[kFirstSundayColumn + 53].substr(0, 18), "Building Fund " + std::to_string(year.Number));
    EXPECT_EQ(rows[3][kFirstSundayColumn + 52], year.Fifty3rdGift) << year.Number;
    EXPECT_EQ(rows[3][kFirstSundayColumn + 53 + 52], year.Fifty3rdGift) << year.Number;
    // A Sunday that exists but brought no gift shows 0.00, while one that does not exist leaves
    // the field empty; this row tells the two apart.
    EXPECT_EQ(rows[2][kFirstSundayColumn + 52], year.Fifty3rdGift.empty() ? "" : "0.00");
  }
}

TEST_F(ExportCsv, AccountsAddedInEnvelopeOrderOrNotGiveTheSameCsv) {
  Open(2026, 6, 14);
  installation::CloseAccountData();
  // Rows enough for the CSV to go out in several pieces.
  std::vector<store::AccountRecord> accounts;
  // In 2026 a row has 104 Sunday gifts of at least five bytes each with the comma, so 600 rows
  // pass 312,000 bytes, more than the 262,144 of one kWriteChunk.
  for (int i = 1; i <= 600; ++i)
    accounts.push_back(testing::Account(std::to_string(i), "Member " + std::to_string(i), i % 30, i % 7,
                                        {{1, i * 0.25, 1}, {20, 1000.0 + i, 0}, {24, -0.5, 12}}));
  std::string csv[2];
  // The first pass stores the records in ascending order, so each row goes out as it is made. The
  // reversal at the end of the pass gives the second one a file out of order, whose rows are held
  // and sorted.
  for (std::string& text : csv) {
    WriteDataFile("TITHORA.DAT", accounts);
    std::string problem;
    ASSERT_EQ(installation::OpenAccountData("", problem), host::kExitNormal) << problem;
    text = AccountsCsv();
    installation::CloseAccountData();
    std::reverse(accounts.begin(), accounts.end());
  }
  // EXPECT_EQ would print both texts, hundreds of kilobytes, when they differ.
  EXPECT_TRUE(csv[0] == csv[1]);
  std::vector<std::vector<std::string>> rows = ParseCsv(csv[0]);
  ASSERT_EQ(rows.size(), 601u);
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i][0], std::to_string(i));
    // The gift of Sunday 20 is 1000 + i, so it also proves that the row was made from the record
    // its number names.
    ASSERT_EQ(rows[i][kFirstSundayColumn + 19], figures::TwoDecimalText(1000.0 + static_cast<double>(i)));
  }
}

}  // namespace
}  // namespace exporter
