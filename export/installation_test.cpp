/*
 * Checks three things on real files: that the account data file stays locked while it is read,
 * that the calendar follows the records' year and not the clock's, and that a year asked for by
 * number or folder name leads to the right data path. The lock test probes from inside the account
 * loop, so it sees the state during the reads. The two year tests first put a records' year and
 * folders on disk, because the calls they check take their answer from there.
 */
#include "export/installation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calendar/calendar.h"
#include "export/export_test_support.h"
#include "export/year_columns.h"
#include "store/records_year.h"

namespace exporter {
namespace {

using ExportLock = testing::ExportFixture;

// Whether a copy of the program could take the data file's lock now.
bool ProgramCouldLogOn() {
  // A flock belongs to the open file description, so this second open competes with a lock held
  // elsewhere in the same process. LOCK_NB makes the attempt fail at once instead of hanging the
  // test, and the close gives up a lock that was won.
  int fd = ::open("TITHORA.DAT", O_RDWR);
  EXPECT_GE(fd, 0);
  bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return locked;
}

TEST_F(ExportLock, TheDataFileIsLockedFromBeforeTheFirstReadUntilItIsClosed) {
  Open(2026, 3, 10);
  int visited = 0;
  ForEachAccount([&](int32_t, const store::AccountRecord&) {
    ++visited;
    EXPECT_FALSE(ProgramCouldLogOn());
  });
  // Without this count the check inside the loop would pass even if no account were visited.
  EXPECT_EQ(visited, 3);
  CloseAccountData();
  EXPECT_TRUE(ProgramCouldLogOn());
}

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
  // The first Sunday of 2026 is January 4, and 51 weeks later is December 27. 2023 begins on a
  // Sunday and has 53, so its 52nd is December 24 while the count to date is 53.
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
    ComputeCalendarOfRecords(c.DataPath);
    EXPECT_EQ(calendar::RecordsYear, c.RecordsYear);
    EXPECT_EQ(SundayDate(1), c.FirstSunday);
    EXPECT_EQ(SundayDate(52), c.LastSunday);
    EXPECT_EQ(SundaysToDate(), c.ToDate);
  }
}

TEST_F(ExportLock, AYearIsChosenByItsNumberOrItsFolder) {
  ASSERT_TRUE(store::WriteRecordsYear("", 2027));
  for (const char* folder : {"Y2025", "Y2026", "Y2026B"}) std::filesystem::create_directory(folder);
  struct Case {
    const char* Asked;
    const char* Path;  // nullptr: refused
  };
  const Case cases[] = {{"2027", ""},         {"2026", "Y2026\\"}, {"y2026b", "Y2026B\\"}, {"2025", "Y2025\\"},
                        {"2024", nullptr},     {"26", nullptr},       {"Y2026A", nullptr},     {"../x", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Asked);
    std::string path, problem;
    bool chosen = ChooseYear("", c.Asked, path, problem);
    EXPECT_EQ(chosen, c.Path != nullptr) << problem;
    if (chosen) {
      EXPECT_EQ(path, c.Path);
    }
  }
}

}  // namespace
}  // namespace exporter
