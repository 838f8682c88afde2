// The records' year at log-on on the headless machine: a data directory
// without its year file gets one, what a kill left is settled, and the
// notice names both years and what to do.
#include "yearend/year_at_logon.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "calendar/calendar.h"
#include "host/headless.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "shell/leftover_files.h"
#include "shell/session.h"
#include "store/account_file_names.h"
#include "store/records_year.h"
#include "store/store_test_support.h"

namespace yearend {
namespace {

namespace fs = std::filesystem;
using store::testing::WriteBytes;

class YearAtLogOnTest : public store::testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    shell::ChooseColorScheme();
    shell::DataPath = "";
    WriteBytes(store::kDataFileName, std::vector<uint8_t>(775, 0));
  }
  // Today, then the log-on; true when a notice waited for a key, whose
  // rows 10 to 13 are in lines.
  bool LogOnAt(int y, int m, int d, std::vector<std::string>& lines) {
    host::headless::Reset();
    host::headless::SetClock({y, m, d, 10, 0, 0});
    calendar::ComputeCalendar();
    host::headless::TypeSnapshot();
    host::headless::Type(' ');
    TakeUpRecordsYear();
    bool waited = host::headless::PendingKeys() == 0;
    lines.clear();
    if (waited)
      for (int row = 10; row <= 13; ++row) lines.push_back(host::headless::SnapshotTextAt(0, 13, row, 55));
    return waited;
  }
};

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST_F(YearAtLogOnTest, ADataDirectoryWithoutItsYearFileTakesTheYearOfItsDataFile) {
  // Last changed in June 2026; the clock in January 2027.
  std::tm june{};
  june.tm_year = 2026 - 1900;
  june.tm_mon = 5;
  june.tm_mday = 1;
  june.tm_hour = 12;
  const utimbuf times{std::mktime(&june), std::mktime(&june)};
  ASSERT_EQ(::utime(store::kDataFileName, &times), 0);
  shell::IsSupervisor = true;
  std::vector<std::string> lines;
  ASSERT_TRUE(LogOnAt(2027, 1, 10, lines));
  EXPECT_EQ(store::ReadRecordsYear(""), 2026) << "written at the log-on";
  EXPECT_EQ(calendar::RecordsYear, 2026);
  EXPECT_EQ(calendar::CurrentSunday, 52);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 33, 8, 15), "RECORDS OF 2026");
  EXPECT_EQ(Trimmed(lines[0]), "The records are of 2026, today is in 2027.");
  EXPECT_EQ(Trimmed(lines[1]), "Sunday entry is refused until the years agree.");
  EXPECT_EQ(Trimmed(lines[3]), "then choose \"begin a new Year\" in the Maintenance Menu.");
}

TEST_F(YearAtLogOnTest, TheNoticeTellsEachLevelWhatToDoAndStaysAwayInTheRecordsYear) {
  struct Case {
    int Y, M, D, RecordsYear;
    bool Supervisor;
    const char* ThirdLine;  // nullptr: no notice
  };
  const Case cases[] = {
      {2027, 1, 10, 2026, false, "Ask the supervisor to print what 2026 still needs"},
      {2027, 1, 1, 2026, true, "Print what 2026 still needs (statements, analysis),"},
      {2026, 12, 28, 2027, true, "The new year 2027 has been begun: enter its gifts"},
      {2026, 12, 31, 2027, false, "The new year 2027 has been begun: enter its gifts"},
      {2026, 12, 31, 2026, false, nullptr},
      {2027, 1, 3, 2027, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.M) + "/" + std::to_string(c.D) + "/" + std::to_string(c.Y) + " records of " +
                 std::to_string(c.RecordsYear));
    ASSERT_TRUE(store::WriteRecordsYear("", c.RecordsYear));
    shell::IsSupervisor = c.Supervisor;
    std::vector<std::string> lines;
    EXPECT_EQ(LogOnAt(c.Y, c.M, c.D, lines), c.ThirdLine != nullptr);
    EXPECT_EQ(calendar::RecordsYear, c.RecordsYear);
    if (c.ThirdLine != nullptr) {
      EXPECT_EQ(Trimmed(lines[2]), c.ThirdLine);
    }
  }
}

// The log-on removes what a kill left before it reads the records' year: a
// TEMPYEAR.YR goes into place only when its new data file is in place.
TEST_F(YearAtLogOnTest, WhatAKillLeftIsSettledBeforeTheYearIsRead) {
  struct Case {
    bool NewDataFileStillThere;
    int RecordsYear;
  };
  for (const Case c : {Case{false, 2027}, Case{true, 2026}}) {
    SCOPED_TRACE(c.NewDataFileStillThere ? "TEMPFUND.DBF still there" : "TEMPFUND.DBF in place");
    ASSERT_TRUE(store::WriteRecordsYear("", 2026));
    WriteBytes(store::kNewRecordsYearFileName, {'2', '0', '2', '7'});
    if (c.NewDataFileStillThere) WriteBytes(store::kNewDataFileName, std::vector<uint8_t>(775, 0));
    fs::create_directory("Y2026.TMP");
    WriteBytes("Y2026.TMP/TITHORA.DAT", {1, 2});
    shell::RemoveLeftoverFiles("");
    std::vector<std::string> lines;
    EXPECT_EQ(LogOnAt(c.RecordsYear, 1, 10, lines), false);
    EXPECT_EQ(store::ReadRecordsYear(""), c.RecordsYear);
    EXPECT_FALSE(fs::exists(store::kNewRecordsYearFileName));
    EXPECT_FALSE(fs::exists(store::kNewDataFileName));
    EXPECT_FALSE(fs::exists("Y2026.TMP"));
  }
}

}  // namespace
}  // namespace yearend
