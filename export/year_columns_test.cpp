#include "export/year_columns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calendar/calendar.h"
#include "export/export_test_support.h"
#include "installation/installation.h"
#include "store/records_year.h"

namespace exporter {
namespace {

using ExportLock = testing::ExportFixture;

// The export dates every column and row by the records' year, and counts
// its Sundays as the program does: a past year whole, a kept one whole
// whatever the clock, one still to come not at all.
TEST_F(ExportLock, TheRecordsYearDatesTheSundaysAndCountsThem) {
  struct Case {
    int Y, M, D, RecordsYear;
    const char* DataPath;
    const char* FirstSunday;
    const char* LastSunday;
    int ToDate;
  };
  const Case cases[] = {
      {2027, 1, 10, 2026, "", "2026-01-04", "2026-12-27", 52},
      {2027, 1, 1, 2026, "", "2026-01-04", "2026-12-27", 52},
      {2026, 12, 27, 2026, "", "2026-01-04", "2026-12-27", 52},
      {2026, 12, 31, 2027, "", "2027-01-03", "2027-12-26", 0},
      {2027, 1, 10, 2027, "", "2027-01-03", "2027-12-26", 2},
      {2024, 1, 10, 2023, "", "2023-01-01", "2023-12-24", 53},
      {2026, 3, 10, 2026, "Y2026\\", "2026-01-04", "2026-12-27", 52},
  };
  std::filesystem::create_directory("Y2026");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.M) + "/" + std::to_string(c.D) + "/" + std::to_string(c.Y) + " records of " +
                 std::to_string(c.RecordsYear) + " in '" + c.DataPath + "'");
    testing::SetToday(c.Y, c.M, c.D);
    ASSERT_TRUE(store::WriteRecordsYear(c.DataPath, c.RecordsYear));
    installation::ComputeCalendarOfRecords(c.DataPath);
    EXPECT_EQ(calendar::RecordsYear, c.RecordsYear);
    EXPECT_EQ(SundayDate(1), c.FirstSunday);
    EXPECT_EQ(SundayDate(52), c.LastSunday);
    EXPECT_EQ(SundaysToDate(), c.ToDate);
  }
}

}  // namespace
}  // namespace exporter
