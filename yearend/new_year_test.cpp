// The new year setup on the headless machine: the menu and its warning,
// the two kinds of clearing, "remove Everything", and a kill at any moment
// of the file work.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/keys.h"
#include "shell/core/color_scheme.h"
#include "shell/core/config.h"
#include "store/account_files.h"
#include "store/store_test_support.h"
#include "store/indexed_files.h"
#include "yearend/new_year.h"

namespace yearend {
namespace {

namespace fs = std::filesystem;
using host::KeyDown;
using host::KeyEnter;
using host::KeyEsc;
using store::testing::AccountBytes;
using store::testing::Int32At;
using store::testing::ReadBytes;
using store::testing::WriteBytes;

constexpr size_t kRecord = 775;

// Account files in the working directory with five accounts, record 2
// and then record 4 deleted, both indexes holding the three accounts.
class NewYearTest : public store::testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    shell::ChooseColorScheme();
    shell::DataPath = "";
    store::MakeFile(store::AccountDataFile, store::kDataFileName, store::kAccountRecordLength);
    store::MakeIndex(store::NameIndex, store::kNameIndexFileName, store::kNameKeyLength, true);
    store::MakeIndex(store::NumberIndex, store::kNumberIndexFileName, store::kNumberKeyLength, false);
    store::DataFileOpen = store::NameIndexOpen = store::NumberIndexOpen = true;
    for (int i = 1; i <= 5; ++i) {
      int32_t r = 0;
      store::AddRec(store::AccountDataFile, r, AccountBytes(std::to_string(i), "Name" + std::to_string(i)));
      if (i == 2 || i == 4) continue;
      std::string key = store::MakeKey(std::to_string(i), store::kNumberKeyKind);
      store::AddKey(store::NumberIndex, r, key);
      key = store::MakeKey("Name" + std::to_string(i), store::kNameKeyKind);
      store::AddKey(store::NameIndex, r, key);
    }
    store::DeleteRec(store::AccountDataFile, 2);
    store::DeleteRec(store::AccountDataFile, 4);
    store::FlushAccountFiles();
    SaveFiles();
  }
  void TearDown() override {
    store::CloseAccountFiles();
    host::headless::Reset();
    FilesTest::TearDown();
  }

  void SaveFiles() {
    data_ = ReadBytes(store::kDataFileName);
    names_ = ReadBytes(store::kNameIndexFileName);
    numbers_ = ReadBytes(store::kNumberIndexFileName);
  }
  bool FilesAsSaved() const {
    return ReadBytes(store::kDataFileName) == data_ && ReadBytes(store::kNameIndexFileName) == names_ &&
           ReadBytes(store::kNumberIndexFileName) == numbers_;
  }

  std::vector<uint8_t> data_, names_, numbers_;
};

TEST_F(NewYearTest, MenuAndWarningGiveTheChoice) {
  struct Case {
    const char* What;
    std::vector<int> Keys;
    int Choice;
  };
  const Case cases[] = {
      {"item 4 highlighted at first", {KeyEnter}, 4},
      {"Esc", {KeyEsc}, 4},
      {"c, then y", {'c', 'y'}, 1},
      {"p, then Y", {'p', 'Y'}, 2},
      {"e, then y", {'e', 'y'}, 3},
      {"c, then n", {'c', 'n'}, 4},
      {"e, then Enter", {'e', KeyEnter}, 4},
      {"Down to item 1, then the left button", {KeyDown, KeyEnter, host::KeyLeftButton}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    for (int key : c.Keys) host::headless::Type(key);
    EXPECT_EQ(NewYearMenu(), c.Choice);
    EXPECT_EQ(host::headless::PendingKeys(), 0);
  }
}

TEST_F(NewYearTest, TheWarningAsItStands) {
  host::headless::Type('c');
  host::headless::TypeSnapshot();
  host::headless::Type('n');
  int bells = host::headless::BellCount();
  NewYearMenu();
  EXPECT_GT(host::headless::BellCount(), bells);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 28, 8, 25), "* * * W A R N I N G * * *");
  const shell::ColorSet& c = shell::ColorScheme;
  EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 28, 8), 0x80 | c.WindowColor << 4 | c.HighlightText);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 28, 10, 25), "Data is about to be LOST!");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 33, 11, 15), "Continue (Y/N)?");
}

TEST_F(NewYearTest, NothingChosenTouchesNoFile) {
  for (std::vector<int> keys : {std::vector<int>{KeyEsc}, {KeyEnter}, {'e', 'x'}, {'c', KeyEsc}}) {
    for (int key : keys) host::headless::Type(key);
    NewYearSetup();
    EXPECT_TRUE(FilesAsSaved());
  }
}

TEST_F(NewYearTest, ClearingKeepsAccountsFreeSlotsAndTheFreeList) {
  for (bool withPledges : {false, true}) {
    SCOPED_TRACE(withPledges ? "with pledges" : "gifts only");
    TearDown();
    SetUp();
    host::headless::Type({withPledges ? 'p' : 'c', 'y'});
    NewYearSetup();
    std::vector<uint8_t> cleared = ReadBytes(store::kDataFileName);
    ASSERT_EQ(cleared.size(), data_.size());
    EXPECT_EQ(Int32At(cleared, 0), 4) << "the free list as it was";
    EXPECT_EQ(Int32At(cleared, 4), 2);
    for (size_t r = 1; r <= 5; ++r) {
      std::vector<uint8_t> expected(data_.begin() + static_cast<long>(r * kRecord),
                                    data_.begin() + static_cast<long>((r + 1) * kRecord));
      if (r % 2 == 1) {
        for (size_t s = withPledges ? 0 : 1; s < 54; ++s) expected[127 + 6 * s] = expected[451 + 6 * s] = 0;
      }
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), cleared.begin() + static_cast<long>(r * kRecord)))
          << "record " << r;
    }
    EXPECT_TRUE(ReadBytes(store::kNameIndexFileName) == names_ && ReadBytes(store::kNumberIndexFileName) == numbers_);
    EXPECT_FALSE(fs::exists(store::kNewDataFileName));
    EXPECT_EQ(store::CurrentRecordNumber, 5);

    // The data file goes on open, the slots of deleted accounts reused.
    int32_t r = 0;
    store::AddRec(store::AccountDataFile, r, AccountBytes("6", "New"));
    EXPECT_EQ(r, 4);
    store::AddRec(store::AccountDataFile, r, AccountBytes("7", "New"));
    EXPECT_EQ(r, 2);
  }
}

TEST_F(NewYearTest, MakingEmptyFilesPausesASecondAndRemovesItsWindow) {
  CreateEmptyFiles();
  EXPECT_GE(host::headless::ElapsedMilliseconds(), 1000);
  EXPECT_EQ(host::headless::TextAt(30, 10, 20), std::string(20, ' '));
}

TEST_F(NewYearTest, AFileOfNoAccountsIsClearedToItsHeader) {
  store::CloseAccountFiles();
  store::MakeFile(store::AccountDataFile, store::kDataFileName, store::kAccountRecordLength);
  store::OpenAccountFiles("");
  ClearYear(true);
  EXPECT_EQ(fs::file_size(store::kDataFileName), kRecord);
  EXPECT_EQ(Int32At(ReadBytes(store::kDataFileName), 0), -1);
}

TEST_F(NewYearTest, RemovingEverythingGivesEmptyFilesReadyForAnAccount) {
  WriteBytes(store::kNewDataFileName, std::vector<uint8_t>(9000, 0x33));  // left by an earlier kill
  host::headless::Type({'e', 'y'});
  NewYearSetup();
  EXPECT_EQ(fs::file_size(store::kDataFileName), kRecord);
  EXPECT_EQ(fs::file_size(store::kNameIndexFileName), 1733u);
  EXPECT_EQ(fs::file_size(store::kNumberIndexFileName), 941u);
  EXPECT_FALSE(fs::exists(store::kNewDataFileName) || fs::exists(store::kNewNameIndexFileName) ||
               fs::exists(store::kNewNumberIndexFileName));
  ASSERT_TRUE(store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen);
  int32_t r = 0;
  store::AddRec(store::AccountDataFile, r, AccountBytes("1", "First"));
  EXPECT_EQ(r, 1);
  std::string key = store::MakeKey("1", store::kNumberKeyKind);
  store::AddKey(store::NumberIndex, r, key);
  EXPECT_TRUE(store::AccessOK);
  store::FlushAccountFiles();
  EXPECT_EQ(store::testing::CheckIndexFile(store::kNumberIndexFileName, 4, false).size(), 1u);
}

// A task run in a child process that is killed at
// moments spread over its whole length; after each kill the data file is
// there and each file is the old one or the new one.
class KilledNewYearTest : public NewYearTest {
 protected:
  void SetUp() override {
    NewYearTest::SetUp();
    // Enough accounts that the work takes a while.
    for (int i = 6; i <= 8000; ++i) {
      int32_t r = 0;
      store::AddRec(store::AccountDataFile, r, AccountBytes(std::to_string(i), "Name"));
    }
    store::CloseAccountFiles();
    SaveFiles();
  }

  void RestoreFiles() {
    WriteBytes(store::kDataFileName, data_);
    WriteBytes(store::kNameIndexFileName, names_);
    WriteBytes(store::kNumberIndexFileName, numbers_);
  }

  // Runs the body to its end once, then kills it at a dozen moments;
  // check sees the files after each kill.
  void KillAtManyMoments(const std::function<void()>& body, const std::function<void()>& check) {
    long took = 0;
    ASSERT_TRUE(store::testing::RunInChildKilledAfter(body, -1, &took));
    newData_ = ReadBytes(store::kDataFileName);
    newNames_ = ReadBytes(store::kNameIndexFileName);
    newNumbers_ = ReadBytes(store::kNumberIndexFileName);
    // The last run is not killed.
    for (int i = 0; i <= 11; ++i) {
      long at = i < 11 ? took * i / 10 : -1;
      RestoreFiles();
      store::testing::RunInChildKilledAfter(body, at);
      SCOPED_TRACE("killed after " + std::to_string(at) + " us");
      ASSERT_TRUE(fs::exists(store::kDataFileName));
      check();
    }
  }

  std::vector<uint8_t> newData_, newNames_, newNumbers_;
};

TEST_F(KilledNewYearTest, ClearingLeavesTheOldYearOrTheClearedOne) {
  int oldSeen = 0, newSeen = 0;
  KillAtManyMoments(
      [] {
        store::OpenAccountFiles("");
        ClearYear(true);
      },
      [&] {
        std::vector<uint8_t> now = ReadBytes(store::kDataFileName);
        EXPECT_TRUE(now == data_ || now == newData_);
        (now == data_ ? oldSeen : newSeen)++;
      });
  EXPECT_GT(oldSeen, 0);
  EXPECT_NE(newData_, data_);
}

TEST_F(KilledNewYearTest, RemovingEverythingLeavesTheOldFilesOrEmptyOnes) {
  int oldSeen = 0, newSeen = 0;
  KillAtManyMoments(
      [] {
        store::OpenAccountFiles("");
        CreateEmptyFiles();
      },
      [&] {
        std::vector<uint8_t> data = ReadBytes(store::kDataFileName), names = ReadBytes(store::kNameIndexFileName),
                             numbers = ReadBytes(store::kNumberIndexFileName);
        EXPECT_TRUE(data == data_ || data == newData_);
        EXPECT_TRUE(names == names_ || names == newNames_);
        EXPECT_TRUE(numbers == numbers_ || numbers == newNumbers_);
        // The data file is emptied last: never empty beside the old indexes.
        if (data == newData_) {
          EXPECT_TRUE(names == newNames_ && numbers == newNumbers_);
        }
        (data == data_ ? oldSeen : newSeen)++;
      });
  EXPECT_EQ(newData_.size(), kRecord);
  EXPECT_GT(oldSeen, 0);
}

}  // namespace
}  // namespace yearend
