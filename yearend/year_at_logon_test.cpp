// The records' year at log-on on the headless machine: a data directory
// without its year file, or with a damaged one, gets one only from the
// supervisor, what a kill left is settled, and the notice names both years
// and what to do.
#include "yearend/year_at_logon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "calendar/calendar.h"
#include "host/headless.h"
#include "host/keys.h"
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

std::time_t InJune2026() {
  std::tm june{};
  june.tm_year = 2026 - 1900;
  june.tm_mon = 5;
  june.tm_mday = 1;
  june.tm_hour = 12;
  return std::mktime(&june);
}

// The rows of the first snapshot, one string.
std::string FirstSnapshotText() {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += host::headless::SnapshotTextAt(0, 1, row, 80) + "\n";
  return text;
}

// A year file missing or damaged is never replaced by a guess in silence:
// the supervisor is asked, the user only told, and nothing is written
// until the supervisor gives the year.
TEST_F(YearAtLogOnTest, AYearFileMissingOrDamagedIsAskedForAndNeverGuessedInSilence) {
  struct Case {
    const char* YearFile;  // nullptr: missing
    int Y, M, D;
    bool Supervisor;
    std::vector<int> Keys;        // after the snapshot of the first window
    const char* Title;
    std::optional<int> Given;     // the year written, none: nothing written
    int RecordsYear;
  };
  const int enter = host::KeyEnter, esc = host::KeyEsc;
  const Case cases[] = {
      {nullptr, 2027, 1, 10, true, {enter, ' '}, "TITHORA.YR MISSING - RECORDS' YEAR UNKNOWN", 2026, 2026},
      {nullptr, 2027, 1, 10, false, {' '}, "TITHORA.YR MISSING - RECORDS' YEAR UNKNOWN", std::nullopt, 2026},
      {nullptr, 2027, 1, 10, true, {esc}, "TITHORA.YR MISSING - RECORDS' YEAR UNKNOWN", std::nullopt, 2026},
      {"abcd", 2026, 12, 20, true, {'2', '0', '2', '5', enter, ' '}, "TITHORA.YR DAMAGED - RECORDS' YEAR UNKNOWN", 2025,
       2025},
      {"2026 ", 2027, 1, 4, false, {' '}, "TITHORA.YR DAMAGED - RECORDS' YEAR UNKNOWN", std::nullopt, 2026},
      {"", 2027, 1, 4, true, {esc}, "TITHORA.YR DAMAGED - RECORDS' YEAR UNKNOWN", std::nullopt, 2026},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.YearFile ? "'" + std::string(c.YearFile) + "'" : "missing") + " on " +
                 std::to_string(c.M) + "/" + std::to_string(c.D) + "/" + std::to_string(c.Y) +
                 (c.Supervisor ? " supervisor" : " user"));
    fs::remove(store::kRecordsYearFileName);
    fs::remove(store::kSetAsideRecordsYearFileName);
    if (c.YearFile) WriteBytes(store::kRecordsYearFileName, {c.YearFile, c.YearFile + std::strlen(c.YearFile)});
    store::testing::SetFileTimeAsRead(store::kDataFileName, InJune2026());
    const auto dataTime = fs::last_write_time(store::kDataFileName);
    shell::IsSupervisor = c.Supervisor;
    host::headless::Reset();
    host::headless::SetClock({c.Y, c.M, c.D, 10, 0, 0});
    calendar::ComputeCalendar();
    host::headless::TypeSnapshot();
    // A key that ends a wait comes after a snapshot: a wait discards the
    // keys typed before it.
    for (int key : c.Keys) {
      if (key == ' ') host::headless::TypeSnapshot();
      host::headless::Type(key);
    }
    TakeUpRecordsYear();
    EXPECT_EQ(host::headless::PendingKeys(), 0);
    const std::string shown = FirstSnapshotText();
    EXPECT_NE(shown.find(c.Title), std::string::npos) << shown;
    EXPECT_NE(shown.find("Guess: 2026 (the data file was last changed in 2026)."), std::string::npos) << shown;
    EXPECT_EQ(shell::RecordsYearUnknown, !c.Given.has_value());
    EXPECT_EQ(calendar::RecordsYear, c.RecordsYear);
    EXPECT_EQ(fs::last_write_time(store::kDataFileName), dataTime);
    if (c.Given) {
      EXPECT_EQ(store::ReadRecordsYear(""), *c.Given);
      if (c.YearFile) {
        EXPECT_EQ(store::testing::ReadBytes(store::kSetAsideRecordsYearFileName),
                  std::vector<uint8_t>(c.YearFile, c.YearFile + std::strlen(c.YearFile)));
      }
    } else {
      EXPECT_EQ(fs::exists(store::kRecordsYearFileName), c.YearFile != nullptr);
      if (c.YearFile) {
        EXPECT_EQ(store::testing::ReadBytes(store::kRecordsYearFileName),
                  std::vector<uint8_t>(c.YearFile, c.YearFile + std::strlen(c.YearFile)));
      }
      EXPECT_FALSE(fs::exists(store::kSetAsideRecordsYearFileName));
    }
  }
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
