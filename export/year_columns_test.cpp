#include "export/year_columns.h"

#include <gtest/gtest.h>

#include <bit>

#include "export/export_test_support.h"
#include "reports/statement.h"

namespace exporter {
namespace {

using testing::SetToday;

TEST(YearColumns, TheGiftsToDateAreTheStatementTotalToTheLastBit) {
  // Tenths and hundredths have no exact binary value, so their sum depends
  // on the order they are added in; a few negative gifts and large ones.
  store::FundRun fund{};
  store::Pledge(fund) = 12.5;
  for (int s = 1; s <= store::kLastSunday; ++s)
    store::Gift(fund, s) = (s % 9 == 0 ? -1 : 1) * (0.1 * (s % 7) + 0.01 * s) + (s % 11 == 0 ? 123456.78 : 0);
  struct Day {
    int Year, Month, Day;
  };
  // The first Sunday, each quarter, the last day of a year of 52 and of 53
  // Sundays.
  for (Day day : {Day{2026, 1, 2}, Day{2026, 3, 29}, Day{2026, 5, 20}, Day{2026, 8, 9}, Day{2026, 11, 15},
                  Day{2026, 12, 31}, Day{2023, 12, 31}}) {
    SetToday(day.Year, day.Month, day.Day);
    double statement = reports::ComputeFundStatement(fund).TotalContributions;
    EXPECT_EQ(std::bit_cast<uint64_t>(GiftsToDate(fund, ComputeQuartersToDate())), std::bit_cast<uint64_t>(statement))
        << day.Year << "-" << day.Month << "-" << day.Day << ": " << statement;
  }
}

}  // namespace
}  // namespace exporter
