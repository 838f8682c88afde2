/*
 * Builds the Sundays' CSV from the fixture's accounts, parses it back and sets its fund columns
 * against the contribution analysis, so that two separate computations of the same gifts must
 * agree to the cent.
 */
#include "export/sundays_csv.h"

#include <gtest/gtest.h>

#include "calendar/calendar.h"
#include "export/export_test_support.h"
#include "figures/amount_text.h"
#include "reports/analysis.h"

namespace exporter {
namespace {

using testing::ParseCsv;
using ExportCsv = testing::ExportFixture;

TEST_F(ExportCsv, TheSundayTotalsAddUpToTheContributionsToDateOfTheAnalysis) {
  Open(2026, 4, 8);  // Sunday 14, the first of the second quarter
  std::vector<std::vector<std::string>> rows = ParseCsv(SundaysCsv(ComputeSundayTotals()));
  ASSERT_EQ(rows.size(), 1u + 52);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Sunday", "Date", "General Fund Givers", "Building Fund Givers",
                                                "General Fund", "Building Fund", "Total"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "2026-01-04", "1", "1", "10.00", "5.00", "15.00"}));
  // A negative gift is summed but makes nobody a giver.
  EXPECT_EQ(rows[3], (std::vector<std::string>{"3", "2026-01-18", "0", "0", "-5.00", "0.00", "-5.00"}));

  reports::ComputeAnalysis(0, 0, 0, 0);
  double sundays[2] = {0, 0};
  // Row 0 is the header, so the row index is the Sunday's number.
  for (int s = 1; s <= calendar::CurrentSunday; ++s) {
    sundays[0] += std::stod(rows[s][4]);
    sundays[1] += std::stod(rows[s][5]);
  }
  // Compared as text of two decimals, since sums of doubles may differ in their last bits.
  for (int f : {reports::kGeneralFundIndex, reports::kBuildingFundIndex})
    EXPECT_EQ(figures::TwoDecimalText(sundays[f]),
              figures::TwoDecimalText(reports::ContributionAnalysis[static_cast<size_t>(f)].ContributionsToDate))
        << f;
  // Fixed amounts catch an error that both computations share.
  EXPECT_EQ(figures::TwoDecimalText(sundays[0]), "48.75");
  EXPECT_EQ(figures::TwoDecimalText(sundays[1]), "15.75");
}

}  // namespace
}  // namespace exporter
