// The year file of a data directory: written whole, read back strictly,
// and a new year's file settled after a kill.
#include "store/records_year.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "store/account_file_names.h"
#include "store/store_test_support.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::SetFileTimeAsRead;
using testing::WriteBytes;

// Checks the year file functions on real files: each test writes files under relative names, calls
// the functions and looks at the result on disk. An empty data path stands for the current
// directory. Tests that loop over several cases reuse the same names, so each round overwrites or
// removes what the round before left.
class RecordsYearTest : public testing::FilesTest {};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(RecordsYearTest, WrittenAsFourDigitsAndReadBack) {
  ASSERT_TRUE(WriteRecordsYear("", 2026));
  EXPECT_EQ(ReadBytes(kRecordsYearFileName), Bytes("2026"));
  EXPECT_EQ(ReadRecordsYear(""), 2026);
  ASSERT_TRUE(WriteRecordsYear("", 1989));
  EXPECT_EQ(ReadRecordsYear(""), 1989);
  EXPECT_FALSE(fs::exists(kNewRecordsYearFileName));

  fs::create_directory("DATA");
  // The separator is part of the path because names are appended directly; the result is then
  // looked up under the host's own form of the path.
  ASSERT_TRUE(WriteRecordsYear("DATA\\", 2027));
  EXPECT_EQ(ReadBytes("DATA/TITHORA.YR"), Bytes("2027"));
}

TEST_F(RecordsYearTest, AnythingButFourDigitsOfAYearIsNoYearAndNamedAsDamage) {
  EXPECT_FALSE(ReadRecordsYear("").has_value()) << "missing";
  EXPECT_EQ(ReadRecordsYearState("", 2027).State, YearFileState::Missing);
  // Among these, 1899 and 2080 lie one year outside the range on either side, and two line ends
  // are refused where one is accepted.
  for (const char* text : {"", "202", "20266", "2026\n\n", "2026 ", "20a6", "1899", "2080", "    ", "\x01\xff\x00\x80"}) {
    SCOPED_TRACE(text);
    WriteBytes(kRecordsYearFileName, Bytes(text));
    EXPECT_FALSE(ReadRecordsYear("").has_value());
    EXPECT_EQ(ReadRecordsYearState("", 2027).State, YearFileState::Damaged);
  }
  WriteBytes(kRecordsYearFileName, Bytes("2026"));
  // Today's year is given as 2027, so a result of 2026 can only have come from the file.
  const RecordsYearReading certain = ReadRecordsYearState("", 2027);
  EXPECT_EQ(certain.State, YearFileState::Certain);
  EXPECT_EQ(certain.Year, 2026);
}

TEST_F(RecordsYearTest, ALineEndAnEditorAddedIsRead) {
  for (const char* text : {"2026\n", "2026\r\n"}) {
    WriteBytes(kRecordsYearFileName, Bytes(text));
    EXPECT_EQ(ReadRecordsYear(""), 2026);
  }
}

TEST_F(RecordsYearTest, TheDataFilesLastChangeGivesTheGuess) {
  EXPECT_FALSE(DataFileYear("").has_value());
  // The content is irrelevant; only the time of last change is used.
  WriteBytes(kDataFileName, Bytes("x"));
  for (int year : {2026, 2031}) {
    std::tm june{};
    june.tm_year = year - 1900;
    // Months count from 0, so 5 is June; the middle of the year keeps a shift of hours from
    // changing the year.
    june.tm_mon = 5;
    june.tm_mday = 15;
    june.tm_hour = 12;
    SetFileTimeAsRead(kDataFileName, std::mktime(&june));
    EXPECT_EQ(DataFileYear(""), year);
  }
}

TEST_F(RecordsYearTest, ANewYearsFileIsSettledByWhereTheNewDataFileIs) {
  struct Case {
    const char* What;
    bool NewDataFileThere;
    const char* NewYearText;
    int YearAfter;
  };
  const Case cases[] = {
      {"new data file not yet in place: the old year stands", true, "2027", 2026},
      {"new data file in place: the new year follows it", false, "2027", 2027},
      {"a new year's file cut short goes", false, "20", 2026},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Puts the old year back, since the second case leaves 2027 behind.
    ASSERT_TRUE(WriteRecordsYear("", 2026));
    // The first case leaves this file, and the other two need it absent.
    fs::remove(kNewDataFileName);
    if (c.NewDataFileThere) WriteBytes(kNewDataFileName, Bytes("partial"));
    WriteBytes(kNewRecordsYearFileName, Bytes(c.NewYearText));
    SettleNewRecordsYear("");
    EXPECT_EQ(ReadRecordsYear(""), c.YearAfter);
    EXPECT_FALSE(fs::exists(kNewRecordsYearFileName));
  }
  // Without a new year's file nothing changes.
  SettleNewRecordsYear("");
  // 2026 is what the last case left; this second call found no temporary year file and returned at
  // once.
  EXPECT_EQ(ReadRecordsYear(""), 2026);
}

}  // namespace
}  // namespace store
