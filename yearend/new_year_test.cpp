// The new year setup on the headless machine: the menu and its warning,
// the two kinds of clearing, "remove Everything", and a kill at any moment
// of the file work.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "host/headless.h"
#include "host/keys.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "store/account_file_names.h"
#include "store/account_files.h"
#include "store/indexed_files.h"
#include "store/kept_year.h"
#include "store/records_year.h"
#include "store/store_test_support.h"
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

// Builds a small set of account files, runs a clearing on them through queued keys or by a direct
// call, and compares the bytes on disk with copies taken beforehand. Keys and snapshots are queued
// before the call that reads them, since nothing can type while it runs. The second fixture adds
// thousands of accounts and runs the same work in a child process, so that the parent can judge
// what a kill left. The header fills the first 775 bytes and record r starts at byte r * 775, so
// record 2 starts at 1550.
constexpr size_t kRecord = 775;

// Account files in the working directory with five accounts, record 2
// and then record 4 deleted, both indexes holding the three accounts.
class NewYearTest : public store::testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    shell::ChooseColorScheme();
    shell::DataPath = "";
    // Monday 28 December 2026: the records of 2026, the next Sunday in 2027.
    host::headless::SetClock({2026, 12, 28, 10, 0, 0});
    // The calendar takes today from the clock, so the clock has to be set first.
    calendar::ComputeCalendar();
    ASSERT_TRUE(store::WriteRecordsYear("", 2026));
    store::MakeFile(store::AccountDataFile, store::kDataFileName, store::kAccountRecordLength);
    store::MakeIndex(store::NameIndex, store::kNameIndexFileName, store::kNameKeyLength, true);
    store::MakeIndex(store::NumberIndex, store::kNumberIndexFileName, store::kNumberKeyLength, false);
    // The clearings expect open account files; the files are made here rather than opened by a
    // log-on, so the three flags are set by hand.
    store::DataFileOpen = store::NameIndexOpen = store::NumberIndexOpen = true;
    for (int i = 1; i <= 5; ++i) {
      int32_t r = 0;
      store::AddRec(store::AccountDataFile, r, AccountBytes(std::to_string(i), "Name" + std::to_string(i)));
      // Accounts 2 and 4 get no keys because their records are deleted below: no index may point
      // at a free slot.
      if (i == 2 || i == 4) continue;
      std::string key = store::MakeKey(std::to_string(i), store::kNumberKeyKind);
      store::AddKey(store::NumberIndex, r, key);
      key = store::MakeKey("Name" + std::to_string(i), store::kNameKeyKind);
      store::AddKey(store::NameIndex, r, key);
    }
    // The order of the two deletions matters: the last slot freed heads the free list, so 4 comes
    // before 2, and the clearing test relies on that.
    store::DeleteRec(store::AccountDataFile, 2);
    store::DeleteRec(store::AccountDataFile, 4);
    // The copies are read back from disk, so whatever is still held in memory must be written out
    // before SaveFiles.
    store::FlushAccountFiles();
    SaveFiles();
  }
  void TearDown() override {
    store::CloseAccountFiles();
    host::headless::Reset();
    RemoveKeptYears();
    FilesTest::TearDown();
  }

  // Removes every folder in the working directory, whatever its name, so a test must keep nothing
  // else of its own in one.
  static void RemoveKeptYears() {
    for (const auto& entry : fs::directory_iterator("."))
      if (entry.is_directory()) {
        // A folder without write permission cannot be emptied by its owner, so the owner's rights
        // are added before the removal.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(entry.path());
      }
  }
  // The kept year's folder holds the files as they were saved.
  bool KeptAsSaved(const std::string& folder) const {
    return ReadBytes(folder + "/TITHORA.DAT") == data_ && ReadBytes(folder + "/TITHORA.NAM") == names_ &&
           ReadBytes(folder + "/TITHORA.NBR") == numbers_ && ReadBytes(folder + "/TITHORA.YR") == Year2026();
  }
  static std::vector<uint8_t> Year2026() { return {'2', '0', '2', '6'}; }

  void SaveFiles() {
    data_ = ReadBytes(store::kDataFileName);
    names_ = ReadBytes(store::kNameIndexFileName);
    numbers_ = ReadBytes(store::kNumberIndexFileName);
  }
  // Compares the three account files only; the year file and the kept folders need checks of their
  // own.
  bool FilesAsSaved() const {
    return ReadBytes(store::kDataFileName) == data_ && ReadBytes(store::kNameIndexFileName) == names_ &&
           ReadBytes(store::kNumberIndexFileName) == numbers_;
  }

  std::vector<uint8_t> data_, names_, numbers_;
};

// The new year setup with a limit on the size of a file standing in for a
// full disk: no file grows past three records.
void NewYearSetupOnAFullDisk() {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = kRecord * 3;
  setrlimit(RLIMIT_FSIZE, &small);
  NewYearSetup();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
}

TEST_F(NewYearTest, MenuAndWarningGiveTheChoice) {
  struct Case {
    const char* What;
    std::vector<int> Keys;
    int Choice;
  };
  // The highlight starts on item 4, so one Down wraps round to item 1. The left button then counts
  // as an answer other than Y at the warning, which gives 4 again.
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
    // No key may be left over: this shows that the second key was really asked for by the warning,
    // and it keeps one case from feeding the next.
    EXPECT_EQ(host::headless::PendingKeys(), 0);
  }
}

TEST_F(NewYearTest, TheWarningAsItStands) {
  host::headless::Type('c');
  // The snapshot sits between the two keys, so it is taken while the warning waits for its answer;
  // by the time NewYearMenu returns the window may be gone.
  host::headless::TypeSnapshot();
  host::headless::Type('n');
  int bells = host::headless::BellCount();
  NewYearMenu();
  EXPECT_GT(host::headless::BellCount(), bells);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 28, 8, 25), "* * * W A R N I N G * * *");
  const shell::ColorSet& c = shell::ColorScheme;
  // The shift binds before the ors: the window colour goes into the background bits, the highlight
  // colour into the low bits, and 0x80 is set on top.
  EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 28, 8), 0x80 | c.WindowColor << 4 | c.HighlightText);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 28, 10, 25), "Data is about to be LOST!");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 33, 11, 15), "Continue (Y/N)?");
}

TEST_F(NewYearTest, NothingChosenTouchesNoFile) {
  // The first two lists leave at the menu itself, the last two choose a clearing and then decline
  // the warning.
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
    host::headless::TypeSnapshot();  // the line that says where, until a key
    host::headless::Type(' ');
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

TEST_F(NewYearTest, EachClearingKeepsTheYearFirstButNeverTheSameBytesTwice) {
  struct Case {
    std::vector<int> Keys;
    bool Changed;  // the year's files changed since the last clearing
    const char* Folder;
  };
  // The second clearing finds its year kept already in Y2026 (as after a
  // clearing that failed past its copy); the third, of other bytes, finds
  // Y2026 taken.
  const Case cases[] = {{{'c', 'y'}, false, "Y2026"}, {{'p', 'y'}, false, "Y2026"}, {{'e', 'y'}, true, "Y2026B"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Folder);
    store::CloseAccountFiles();
    ASSERT_TRUE(store::WriteRecordsYear("", 2026));
    if (c.Changed) data_[kRecord + store::kGeneralFundOffset + 6] ^= 1;
    WriteBytes(store::kDataFileName, data_);
    WriteBytes(store::kNameIndexFileName, names_);
    WriteBytes(store::kNumberIndexFileName, numbers_);
    store::OpenAccountFiles("");
    calendar::SetRecordsYear(2026);
    for (int key : c.Keys) host::headless::Type(key);
    host::headless::TypeSnapshot();  // the line that says where, until a key
    host::headless::Type(' ');
    NewYearSetup();
    EXPECT_TRUE(KeptAsSaved(c.Folder));
    EXPECT_EQ(store::ReadRecordsYear(""), 2027);
    EXPECT_EQ(calendar::RecordsYear, 2027);
    EXPECT_FALSE(fs::exists(store::kNewRecordsYearFileName));
    EXPECT_NE(ReadBytes(store::kDataFileName), data_);
  }
  EXPECT_EQ(store::KeptYearFolders(""), (std::vector<std::string>{"Y2026", "Y2026B"}));
}

TEST_F(NewYearTest, TheClearingsWindowSaysWhereTheYearWasKeptUntilAKey) {
  KeptYearFolder = "Y2026";
  host::headless::TypeSnapshot();
  host::headless::Type(' ');
  ClearYear(false);
  KeptYearFolder.clear();
  EXPECT_EQ(host::headless::PendingKeys(), 0);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 25, 12, 9), "Done.....");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 25, 13, 18), "Year kept in Y2026");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 33, 14, 15), " Press any key ");
  EXPECT_EQ(host::headless::TextAt(25, 13, 18), std::string(18, ' ')) << "the window is gone";
}

TEST_F(NewYearTest, AYearThatCannotBeKeptIsNotCleared) {
  host::headless::Type({'p', 'y'});
  host::headless::TypeSnapshot();
  host::headless::Type(' ');
  NewYearSetupOnAFullDisk();
  EXPECT_TRUE(FilesAsSaved());
  EXPECT_EQ(store::ReadRecordsYear(""), 2026);
  EXPECT_TRUE(store::KeptYearFolders("").empty());
  EXPECT_FALSE(fs::exists("Y2026.TMP"));
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 13, 10, 31), "The year 2026 could not be kept");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 13, 11, 39), "cannot copy TITHORA.DAT: File too large");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 13, 12, 25), "Nothing has been cleared.");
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
  // With no free slots the list's head is -1, not 0.
  EXPECT_EQ(Int32At(ReadBytes(store::kDataFileName), 0), -1);
}

TEST_F(NewYearTest, RemovingEverythingGivesEmptyFilesReadyForAnAccount) {
  WriteBytes(store::kNewDataFileName, std::vector<uint8_t>(9000, 0x33));  // left by an earlier kill
  host::headless::Type({'e', 'y'});
  host::headless::TypeSnapshot();
  host::headless::Type(' ');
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

// The new year is the records' year plus one; begun while Sundays of the
// records' year are still to come, or on records already of this January's
// year, it says so and goes on only after Y.
TEST_F(NewYearTest, ANewYearThatWouldSplitAYearIsAskedFirst) {
  struct Case {
    int Y, M, D, RecordsYear;
    const char* Question;  // nullptr: none asked
    int Answer;            // to the question
    int NewYear;           // 0: nothing cleared
  };
  const Case cases[] = {
      {2026, 12, 20, 2026, "SUNDAYS 52 OF 2026 STILL TO COME", 'n', 0},
      {2026, 12, 21, 2026, "SUNDAYS 52 OF 2026 STILL TO COME", 'y', 2027},
      {2026, 12, 6, 2026, "SUNDAYS 50-52 OF 2026 STILL TO COME", KeyEsc, 0},
      {2026, 12, 27, 2026, nullptr, 0, 2027},
      {2027, 1, 4, 2026, nullptr, 0, 2027},
      {2027, 1, 4, 2027, "RECORDS ALREADY OF 2027", 'n', 0},
      {2027, 1, 4, 2027, "RECORDS ALREADY OF 2027", 'Y', 2028},
      {2027, 1, 10, 2025, nullptr, 0, 2027},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.M) + "/" + std::to_string(c.D) + "/" + std::to_string(c.Y) + " records of " +
                 std::to_string(c.RecordsYear));
    store::CloseAccountFiles();
    RemoveKeptYears();
    ASSERT_TRUE(store::WriteRecordsYear("", c.RecordsYear));
    WriteBytes(store::kDataFileName, data_);
    WriteBytes(store::kNameIndexFileName, names_);
    WriteBytes(store::kNumberIndexFileName, numbers_);
    store::OpenAccountFiles("");
    host::headless::Reset();
    host::headless::SetClock({c.Y, c.M, c.D, 10, 0, 0});
    calendar::ComputeCalendar();
    calendar::SetRecordsYear(static_cast<uint16_t>(c.RecordsYear));
    if (c.Question != nullptr) {
      host::headless::TypeSnapshot();
      host::headless::Type(c.Answer);
    }
    if (c.NewYear != 0) {
      host::headless::Type({'c', 'y'});
      host::headless::TypeSnapshot();
      host::headless::Type(' ');
    }
    NewYearSetup();
    EXPECT_EQ(host::headless::PendingKeys(), 0);
    if (c.Question != nullptr) {
      EXPECT_EQ(host::headless::SnapshotTextAt(0, 15, 10, 51).find(c.Question) != std::string::npos, true)
          << host::headless::SnapshotTextAt(0, 15, 10, 51);
    }
    if (c.NewYear == 0) {
      EXPECT_TRUE(FilesAsSaved());
      EXPECT_EQ(store::ReadRecordsYear(""), c.RecordsYear);
      EXPECT_TRUE(store::KeptYearFolders("").empty());
    } else {
      EXPECT_EQ(store::ReadRecordsYear(""), c.NewYear);
      EXPECT_EQ(calendar::RecordsYear, c.NewYear);
      EXPECT_EQ(store::KeptYearFolders(""), std::vector<std::string>{"Y" + std::to_string(c.RecordsYear)});
    }
  }
}

// A full disk while the cleared file is written: said in words, never
// "Done", the old year whole and in use, and a second try keeps no second
// copy of the same year.
TEST_F(NewYearTest, AFullDiskWhileClearingIsSaidAndTheOldYearStaysInUse) {
  std::string folder, problem;
  ASSERT_TRUE(store::KeepYear("", 2026, folder, problem)) << problem;
  // The copy is there already; the cleared file cannot grow past its
  // third record.
  host::headless::Type({'c', 'y'});
  host::headless::TypeSnapshot();
  host::headless::Type(' ');
  NewYearSetupOnAFullDisk();
  EXPECT_EQ(host::headless::PendingKeys(), 0);
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 13, 10, 31), "The new year cannot be written:");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 13, 11, 14), "File too large");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 13, 12, 49), "Nothing has been cleared; the old year is in use.");
  EXPECT_NE(host::headless::ShownTextAt(25, 12, 9), "Done.....");
  EXPECT_TRUE(FilesAsSaved());
  EXPECT_EQ(store::ReadRecordsYear(""), 2026);
  EXPECT_EQ(calendar::RecordsYear, 2026);
  EXPECT_FALSE(fs::exists(store::kNewDataFileName));
  EXPECT_FALSE(fs::exists(store::kNewRecordsYearFileName));
  // The old data file goes on as the open one.
  std::array<uint8_t, store::kAccountRecordSize> record{};
  store::GetRec(store::AccountDataFile, 1, record);
  EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.end()),
            std::vector<uint8_t>(data_.begin() + kRecord, data_.begin() + 2 * kRecord));

  host::headless::Type({'c', 'y'});
  host::headless::TypeSnapshot();
  host::headless::Type(' ');
  NewYearSetup();
  EXPECT_EQ(store::ReadRecordsYear(""), 2027);
  EXPECT_EQ(store::KeptYearFolders(""), std::vector<std::string>{"Y2026"});
  EXPECT_TRUE(KeptAsSaved("Y2026"));
}

// The text of a row of the first snapshot from column 13 to the window's
// frame, without the spaces after it.
std::string SnapshotRowFrom13(int row) {
  std::string text = host::headless::SnapshotTextAt(0, 13, row, 57);
  return text.erase(text.find_last_not_of(' ') + 1);
}

// Each write, commit and rename of "remove Everything" failed in turn,
// with a full disk and a disk error: the window says why and what stands,
// never "Done.....", and the session goes on with the three account files
// open and no new data file or index left under a temporary name: the old
// year whole, the empty indexes over the old accounts for the repair to
// mend, or the new year in use.  In the run that nothing stops,
// "Done....." is drawn after the last disk call, the commit of the
// directory.
TEST_F(NewYearTest, AFailingWriteCommitOrRenameWhileRemovingEverythingIsSaid) {
  using store::testing::DiskCall;
  using store::testing::DiskCallFault;
  struct Outcome {
    const char* Line;  // the window's last line
    bool OldData;      // the old data file in use, else the empty new one
    int Year;          // the calendar's records year after it
  };
  const Outcome outcomes[] = {
      {"Nothing has been cleared; the old year is in use.", true, 2026},
      {"Nothing has been cleared.", true, 2026},
      {"The old accounts stay: \"Repair index files\" mends them.", true, 2026},
      {"The new year is in use; the old one is kept.", false, 2027},
      {"The new year is in use; the next log-on puts it in place.", false, 2027},
  };
  std::set<std::string> seenOutcomes;
  std::vector<DiskCall> calls;
  bool watching = false, doneBeforeACall = false;
  struct StopFaults {
    ~StopFaults() {
      store::testing::WatchDiskCalls(nullptr);
      store::testing::ArmDiskCallFault(0, DiskCallFault::None);
    }
  } stopFaults;
  store::testing::WatchDiskCalls([&](DiskCall call) {
    if (!watching) return;
    calls.push_back(call);
    doneBeforeACall = doneBeforeACall || host::headless::TextAt(30, 11, 9) == "Done.....";
  });
  for (long nth = 1;; ++nth) {
    for (int error : {ENOSPC, EIO}) {
      SCOPED_TRACE("disk call " + std::to_string(nth) + " failing with " + std::to_string(error));
      store::CloseAccountFiles();
      fs::remove(store::kNewRecordsYearFileName);
      ASSERT_TRUE(store::WriteRecordsYear("", 2026));
      WriteBytes(store::kDataFileName, data_);
      WriteBytes(store::kNameIndexFileName, names_);
      WriteBytes(store::kNumberIndexFileName, numbers_);
      store::OpenAccountFiles("");
      host::headless::Reset();
      host::headless::SetClock({2026, 12, 28, 10, 0, 0});
      calendar::ComputeCalendar();
      calendar::SetRecordsYear(2026);
      host::headless::TypeSnapshot();
      host::headless::Type(' ');
      calls.clear();
      store::testing::ArmDiskCallFault(nth, DiskCallFault::Fail, error);
      watching = true;
      CreateEmptyFiles();
      watching = false;
      const bool failed = store::testing::DiskCallsSeen() >= nth;
      store::testing::ArmDiskCallFault(0, DiskCallFault::None);
      EXPECT_FALSE(doneBeforeACall) << "Done drawn before a disk call";
      ASSERT_TRUE(store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen);
      EXPECT_FALSE(fs::exists(store::kNewDataFileName) || fs::exists(store::kNewNameIndexFileName) ||
                   fs::exists(store::kNewNumberIndexFileName));
      if (!failed) {
        EXPECT_EQ(host::headless::PendingKeys(), 2) << "a window waited for a key";
        EXPECT_EQ(fs::file_size(store::kDataFileName), kRecord);
        EXPECT_EQ(store::ReadRecordsYear(""), 2027);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), DiskCall::Sync) << "the directory committed last";
        EXPECT_EQ(seenOutcomes.size(), std::size(outcomes)) << "each outcome met on the way";
        return;
      }
      ASSERT_EQ(host::headless::SnapshotCount(), 1);
      EXPECT_EQ(SnapshotRowFrom13(11), std::strerror(error));
      const std::string line = SnapshotRowFrom13(12);
      const Outcome* outcome = nullptr;
      for (const Outcome& o : outcomes)
        if (line == o.Line) outcome = &o;
      ASSERT_NE(outcome, nullptr) << line;
      seenOutcomes.insert(line);
      EXPECT_EQ(calendar::RecordsYear, outcome->Year);
      std::array<uint8_t, store::kAccountRecordSize> record{};
      if (outcome->OldData) {
        EXPECT_EQ(ReadBytes(store::kDataFileName), data_);
        EXPECT_EQ(store::ReadRecordsYear(""), 2026);
        EXPECT_FALSE(fs::exists(store::kNewRecordsYearFileName));
        store::GetRec(store::AccountDataFile, 1, record);
        EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.end()),
                  std::vector<uint8_t>(data_.begin() + kRecord, data_.begin() + 2 * kRecord));
      } else {
        EXPECT_EQ(fs::file_size(store::kDataFileName), kRecord);
        EXPECT_EQ(store::FileRecordCount(store::AccountDataFile), 1);
      }
      if (line == outcomes[0].Line) EXPECT_TRUE(FilesAsSaved());
    }
  }
}

// A task run in a child process that is killed at
// moments spread over its whole length; after each kill the data file is
// there and each file is the old one or the new one.
class KilledNewYearTest : public NewYearTest {
 protected:
  // Accounts 6 and 7 take the free slots 4 and 2, so the file ends with 7998 slots and its header,
  // about 6.2 million bytes. The added accounts get no keys. The files are closed because each
  // child opens them for itself.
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
    RemoveKeptYears();
    fs::remove(store::kNewRecordsYearFileName);
    WriteBytes(store::kRecordsYearFileName, Year2026());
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
  // Were the two states equal, every kill would count as old and the test would prove nothing.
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
          // The opposite mixture is allowed: a kill between the replacements may leave emptied
          // indexes beside the full data file.
          EXPECT_TRUE(names == newNames_ && numbers == newNumbers_);
        }
        (data == data_ ? oldSeen : newSeen)++;
      });
  EXPECT_EQ(newData_.size(), kRecord);
  EXPECT_GT(oldSeen, 0);
}

// Killed while keeping the year and clearing it: the old year untouched
// (with no kept copy, or a whole one) or the new year begun with a whole
// kept copy, its year file in place once the log-on has settled it.
TEST_F(KilledNewYearTest, KeepingAndClearingNeverLeaveAClearedYearWithoutItsCopy) {
  for (int clearing : {'p', 'e'}) {
    SCOPED_TRACE(clearing == 'p' ? "pledges and contributions" : "everything");
    int oldSeen = 0, newSeen = 0;
    KillAtManyMoments(
        [clearing] {
          store::OpenAccountFiles("");
          calendar::SetRecordsYear(2026);
          host::headless::Type({clearing, 'y'});
          host::headless::TypeSnapshot();
          host::headless::Type(' ');
          NewYearSetup();
        },
        [&] {
          store::SettleNewRecordsYear("");
          store::RemovePartialKeptYears("");
          std::vector<std::string> kept = store::KeptYearFolders("");
          EXPECT_LE(kept.size(), 1u);
          std::vector<uint8_t> data = ReadBytes(store::kDataFileName);
          if (!kept.empty()) {
            EXPECT_EQ(kept[0], "Y2026");
            EXPECT_TRUE(KeptAsSaved("Y2026"));
          }
          if (data == data_) {
            ++oldSeen;
            EXPECT_EQ(store::ReadRecordsYear(""), 2026);
          } else {
            ++newSeen;
            EXPECT_EQ(data, newData_);
            EXPECT_EQ(kept.size(), 1u) << "a cleared year without its copy";
            EXPECT_EQ(store::ReadRecordsYear(""), 2027);
          }
          EXPECT_TRUE(fs::directory_iterator(".") != fs::directory_iterator());
        });
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
  }
}

}  // namespace
}  // namespace yearend
