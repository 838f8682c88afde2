#include "export/sundays_csv.h"

#include <gtest/gtest.h>

#include "calendar/calendar.h"
#include "export/export_test_support.h"
#include "kit/amount.h"

namespace exporter {
namespace {

using testing::FixtureAccounts;
using testing::ParseCsv;
using ExportCsv = testing::ExportFixture;

TEST_F(ExportCsv, TheSundayTotalsAddUpToTheContributionsToDateOfTheAnalysis) {
  Open(2026, 4, 8);  // Sunday 14, the first of the second quarter
  std::vector<std::vector<std::string>> rows = ParseCsv(SundaysCsv(ComputeSundayTotals(data_)));
  ASSERT_EQ(rows.size(), 1u + 52);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Sunday", "Date", "General Fund Givers", "Building Fund Givers",
                                                "General Fund", "Building Fund", "Total"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "2026-01-04", "1", "1", "10.00", "5.00", "15.00"}));
  // A negative gift is summed but makes nobody a giver.
  EXPECT_EQ(rows[3], (std::vector<std::string>{"3", "2026-01-18", "0", "0", "-5.00", "0.00", "-5.00"}));

  // Contributions To Date as the analysis sums it: every gift of a live
  // account on Sundays 1 up to CurrentSunday, quarter by quarter.
  double analysis[2] = {0, 0};
  std::vector<store::AccountRecord> accounts = FixtureAccounts();
  for (size_t a : {0u, 2u, 3u})
    for (int q = 1; q <= 4; ++q)
      for (int s = calendar::QuarterFirstSunday(q); s <= calendar::QuarterLastSunday(q); ++s)
        if (s <= calendar::CurrentSunday) {
          analysis[0] += store::Gift(accounts[a].GeneralFund, s);
          analysis[1] += store::Gift(accounts[a].BuildingFund, s);
        }
  double sundays[2] = {0, 0};
  for (int s = 1; s <= calendar::CurrentSunday; ++s) {
    sundays[0] += std::stod(rows[s][4]);
    sundays[1] += std::stod(rows[s][5]);
  }
  EXPECT_EQ(kit::TwoDecimalText(sundays[0]), kit::TwoDecimalText(analysis[0]));
  EXPECT_EQ(kit::TwoDecimalText(sundays[1]), kit::TwoDecimalText(analysis[1]));
  EXPECT_EQ(kit::TwoDecimalText(sundays[0]), "48.75");
  EXPECT_EQ(kit::TwoDecimalText(sundays[1]), "15.75");
}

}  // namespace
}  // namespace exporter
