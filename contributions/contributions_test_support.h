// What the tests of contribution entry share: accounts written into open
// account files as adding an account writes them, and read back from the
// data file on disk byte by byte; and a fixture for the headless tests.
//
// Every account is written with a mark in the unused room of its first
// name (a byte beyond the text's length, which the program never writes
// but as zero): a record that still has it was not written again.
//
// The fixture, EntryTest: empty account files in a directory of the test's
// own, opened as the program opens them (DataPath, OpenAccountFiles), a set
// clock with the calendar computed, the colour scheme of a colour display
// and a picture on the screen, so that a test can see that the entry gives
// back what its window covered.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar.h"
#include "contributions/contributions.h"
#include "host/exit.h"
#include "host/headless.h"
#include "host/keys.h"
#include "kit/window.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "store/account_files.h"
#include "store/account_record.h"
#include "store/indexed_files.h"
#include "store/real6.h"
#include "store/store_test_support.h"

namespace contributions::testing {

store::AccountRecord Account(std::string_view envelope, std::string_view lastName, std::string_view firstName);

// AddRec into AccountDataFile, AddKey into NameIndex and NumberIndex; the
// record number.
int32_t AddAccount(const store::AccountRecord& account);

// Adds the accounts, in this order (record 1 first), to the account files
// of a directory.
void AddAccountsIn(const std::string& directory, const std::vector<store::AccountRecord>& accounts);

// Record n of a data file as the disk holds it.
std::vector<uint8_t> RecordOnDisk(const std::string& dataFileName, int32_t n);

bool HasMark(const std::vector<uint8_t>& record);

// The bytes of an account as the program writes it (without the mark).
std::vector<uint8_t> Encoded(const store::AccountRecord& account);

// The six bytes of a fund's gift of Sunday s in a record, and of a value.
store::Real6 GiftBytes(const std::vector<uint8_t>& record, size_t fundOffset, int sunday);
store::Real6 Real6Of(double value);

// The fixture of the headless tests.
class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::headless::Reset();
    kit::StartKit();
    host::SetExitProcedure(nullptr);
    store::ResetErrorState();
    store::StartAccessLayer();
    shell::ChooseColorScheme();
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "contributions-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
    shell::DataPath = "";
    ASSERT_TRUE(store::testing::MakeEmptyAccountFiles());
    store::OpenAccountFiles(shell::DataPath);
    ASSERT_TRUE(store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen);
    SetToday(2026, 12, 22);  // a Tuesday of Sunday 51; the year has 52 Sundays
    for (int row = 1; row <= host::ScreenRows; ++row)
      for (int column = 1; column <= host::ScreenColumns; ++column)
        host::CellAt(column, row) = host::Cell{static_cast<uint8_t>('a' + (column + row) % 26), 0x1E};
    kit::SaveScreen(before_);
  }

  void TearDown() override {
    store::CloseAccountFiles();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  static void SetToday(int year, int month, int day) {
    host::headless::SetClock({year, month, day, 10, 0, 0, 0});
    calendar::ComputeCalendar();
  }

  // A snapshot at this point of the script; its number.
  int Snap() {
    host::headless::TypeSnapshot();
    return snapshots_++;
  }

  // An envelope by number with its two amounts and F10, then a key typed
  // during the pause after "UPDATING", which must be discarded.
  static void TypeEnvelope(std::string_view number, std::string_view general, std::string_view building) {
    host::headless::TypeText(number);
    host::headless::Type(host::KeyEnter);
    host::headless::TypeText(general);
    host::headless::Type(host::KeyEnter);
    host::headless::TypeText(building);
    host::headless::Type({host::KeyF10, 'x'});
  }

  // Runs the entry to its end with Esc at the envelope prompt: every key
  // typed is used, and the screen is as it was.
  void RunEntry() {
    host::headless::Type(host::KeyEsc);
    EXPECT_NO_THROW(EnterContributions());
    EXPECT_EQ(host::headless::PendingKeys(), 0);
    EXPECT_EQ(host::headless::SnapshotCount(), snapshots_);
    EXPECT_EQ(kit::WindowDepth(), 0);
    EXPECT_TRUE(host::Display() == before_) << "the window is removed";
  }

  static std::vector<uint8_t> Record(int32_t n) { return RecordOnDisk(store::kDataFileName, n); }
  static store::Real6 General(int32_t n, int sunday) { return GiftBytes(Record(n), store::kGeneralFundOffset, sunday); }
  static store::Real6 Building(int32_t n, int sunday) { return GiftBytes(Record(n), store::kBuildingFundOffset, sunday); }

  static std::string Text(int snapshot, int column, int row, int length) {
    return host::headless::SnapshotTextAt(snapshot, column, row, length);
  }
  static int AttributeAt(int snapshot, int column, int row) {
    return host::headless::SnapshotAttributeAt(snapshot, column, row);
  }

  std::filesystem::path directory_;
  std::filesystem::path previous_;
  host::ScreenImage before_;
  int snapshots_ = 0;
};

// Colours of a colour display: TextColor 3 on WindowColor 4, and
// HighlightText 14 on WindowColor.
constexpr int kWindowText = 0x43;
constexpr int kWindowHighlight = 0x4E;

}  // namespace contributions::testing
