// A fixture for headless tests of contribution entry: empty account files
// in a directory of the test's own, opened as the program opens them
// (DataPath, OpenAccountFiles), a set clock with the calendar computed, the
// colour scheme of a colour display and a picture on the screen, so that a
// test can see that the entry gives back what its window covered.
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
#include "contributions/tests/test_accounts.h"
#include "host/exit.h"
#include "host/headless.h"
#include "host/keys.h"
#include "kit/window.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "store/account_files.h"
#include "store/indexed_files.h"

namespace contributions::testing {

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
    store::MakeFile(store::AccountDataFile, store::kDataFileName, store::kAccountRecordLength);
    store::CloseFile(store::AccountDataFile);
    store::MakeIndex(store::NameIndex, store::kNameIndexFileName, store::kNameKeyLength, true);
    store::CloseIndex(store::NameIndex);
    store::MakeIndex(store::NumberIndex, store::kNumberIndexFileName, store::kNumberKeyLength, false);
    store::CloseIndex(store::NumberIndex);
    store::OpenAccountFiles();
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
