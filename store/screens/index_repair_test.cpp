// The index repair on the headless machine: its window, the edge cases of
// the rebuilt indexes, the bytes against key-by-key insertion, a kill at
// any moment, and the log-on check with damaged or missing indexes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/exit_codes.h"
#include "host/headless.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "shell/session.h"
#include "store/account_files.h"
#include "store/index_rebuild.h"
#include "store/indexed_files.h"
#include "store/repair_cache.h"
#include "store/screens/index_repair.h"
#include "store/screens/logon_check.h"
#include "store/store_test_support.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using testing::AccountBytes;
using testing::CheckIndexFile;
using testing::IndexEntry;
using testing::ReadBytes;
using testing::WriteBytes;

// EnvelopeNumber is text like the last name, not an integer. WriteAccounts hands both strings to
// AccountBytes to build a record, and the position of an Account in its vector decides its record
// number.
struct Account {
  std::string EnvelopeNumber;
  std::string LastName;
};

// Account files in the working directory (DataPath empty), open as the
// log-on leaves them.
class RepairTest : public testing::FilesTest {
 public:
  // The three files are made here directly rather than opened through OpenAccountFiles, so the
  // open flags have to be set by hand at the end. The last argument of MakeIndex differs: the name
  // index takes equal keys at several records, the number index holds a key once.
  void SetUp() override {
    FilesTest::SetUp();
    shell::ChooseColorScheme();
    shell::DataPath = "";
    shell::IsSupervisor = true;
    MakeFile(AccountDataFile, kDataFileName, kAccountRecordLength);
    MakeIndex(NameIndex, kNameIndexFileName, kNameKeyLength, true);
    MakeIndex(NumberIndex, kNumberIndexFileName, kNumberKeyLength, false);
    DataFileOpen = NameIndexOpen = NumberIndexOpen = true;
  }
  // The account files are closed before the base class tears down its part. Tests with a table of
  // cases also call TearDown and SetUp in the middle of the body, so the pair must work repeatedly
  // within one test.
  void TearDown() override {
    CloseAccountFiles();
    host::headless::Reset();
    // RepairCacheBytes is a global that one test lowers to 256 * 1733 bytes. Without putting back
    // the 16 MiB, the tests that run after it in the same process would repair with the small
    // cache.
    detail::RepairCacheBytes = 16 * 1024 * 1024;
    FilesTest::TearDown();
  }

  // The accounts as records 1, 2, ... of the data file; those in deleted
  // are then freed.  The indexes are left empty.
  void WriteAccounts(const std::vector<Account>& accounts, const std::vector<int32_t>& deleted = {}) {
    for (const Account& account : accounts) {
      int32_t r = 0;
      // AddRec returns the number of the record it used in r. On the fresh file that SetUp made,
      // the numbers follow the vector: the first account is record 1, because record 0 is the
      // file's header.
      AddRec(AccountDataFile, r, AccountBytes(account.EnvelopeNumber, account.LastName));
    }
    // Deleting waits until every account has been added. AddRec takes a free record first, so a
    // deletion in between would put a later account into the gap and break the match between
    // position and record number.
    for (int32_t r : deleted) DeleteRec(AccountDataFile, r);
    FlushFile(AccountDataFile);
  }

  // The repair, a snapshot at its "Press any key....." and the key.
  void Repair() {
    // Both the snapshot request and the key are queued before the call, because RepairIndexes does
    // not return until its window has had a key. The first snapshot after a reset is number 0, the
    // number most tests read.
    host::headless::TypeSnapshot();
    host::headless::Type(' ');
    RepairIndexes();
  }

  // The index file that adding the keys of the data file's accounts one by
  // one, in record order, through the normal cache gives.
  std::vector<uint8_t> InsertedKeyByKey(bool nameIndex) {
    // A separate IndexControl and file names of its own keep this reference index away from
    // NameIndex and NumberIndex, so it can be built before a repair without touching the files
    // under test.
    IndexControl index;
    const char* path = nameIndex ? "EXPECTED.NAM" : "EXPECTED.NBR";
    MakeIndex(index, path, nameIndex ? kNameKeyLength : kNumberKeyLength, nameIndex);
    std::vector<uint8_t> record(kAccountRecordLength);
    // Record 0 is skipped as the header, and FileRecordCount counts it: with three accounts the
    // count is 4 and the loop visits 1, 2 and 3. The ascending order matters, since the shape of
    // the tree, and so the bytes compared, depends on the order of insertion.
    for (int32_t r = 1; r < FileRecordCount(AccountDataFile); ++r) {
      GetRec(AccountDataFile, r, record);
      // A record in use has zeros in its first four bytes. Deleted records do not, and must be
      // left out here as the repair leaves them out, or the two files would differ.
      if (record[0] != 0 || record[1] != 0 || record[2] != 0 || record[3] != 0) continue;
      // Both fields are stored as a length byte followed by the text: the name's length is at
      // offset 9 and its text from 10, the number's length at 4 and its text from 5. For envelope
      // "15", byte 4 is 2 and the text is bytes 5 and 6.
      std::string text = nameIndex ? std::string(record.begin() + 10, record.begin() + 10 + record[9])
                                   : std::string(record.begin() + 5, record.begin() + 5 + record[4]);
      std::string key = MakeKey(text, nameIndex ? kNameKeyKind : kNumberKeyKind);
      AddKey(index, r, key);
    }
    // The index is closed before its bytes are read, so that pages still held in the cache are in
    // the file by then.
    CloseIndex(index);
    std::vector<uint8_t> bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
  }
};

// Expected keys go through the same MakeKey as the stored ones. Name keys ignore case:
// NameKey("SMITH") stands in the tables for accounts written as "Smith" and "smith".
std::string NameKey(const std::string& name) { return MakeKey(name, kNameKeyKind); }
std::string NumberKey(const std::string& number) { return MakeKey(number, kNumberKeyKind); }

// Many accounts with shared names, some deleted: a tree of three levels in
// both indexes, far beyond the 37 pages of the normal cache.
void WriteCongregation(RepairTest& test, int count) {
  std::vector<Account> accounts;
  std::vector<int32_t> deleted;
  for (int i = 1; i <= count; ++i) {
    // Every seventh account takes half its own number, so record 21 asks for "10", which record 10
    // already has, and the number index must turn it away. Names repeat after 613 accounts:
    // records 1 and 614 are both "Name563", which gives long runs of equal keys in the name index.
    accounts.push_back({std::to_string(i % 7 == 0 ? i / 2 : i), "Name" + std::to_string((i * 7919) % 613)});
    if (i % 19 == 0) deleted.push_back(i);
  }
  test.WriteAccounts(accounts, deleted);
}

TEST_F(RepairTest, EdgeCasesOfTheRebuiltIndexes) {
  // Names and Numbers list the entries in index order, each a key with its record number.
  // LastNumberShown is the four-character field after "Fixing Account: ", padded with blanks on
  // the right.
  struct Case {
    const char* What;
    std::vector<Account> Accounts;
    std::vector<int32_t> Deleted;
    std::vector<IndexEntry> Names;
    std::vector<IndexEntry> Numbers;
    std::string LastNumberShown;
  };
  // The number shown is the record's, not the envelope's: in the case of equal names the last
  // account has envelope "4" but the window ends on "3   ". Equal names stand in record order,
  // Smith at 1 before smith at 3. Of two accounts with envelope 15 the first, record 2, keeps the
  // key, while record 7 is still found by name. Numbers sort by value, so 15 comes after 6.
  const Case cases[] = {
      {"no accounts", {}, {}, {}, {}, "    "},
      {"record 3 of 5 deleted",
       {{"1", "Ash"}, {"2", "Birch"}, {"3", "Cedar"}, {"4", "Dogwood"}, {"5", "Elm"}},
       {3},
       {{NameKey("ASH"), 1}, {NameKey("BIRCH"), 2}, {NameKey("DOGWOOD"), 4}, {NameKey("ELM"), 5}},
       {{NumberKey("1"), 1}, {NumberKey("2"), 2}, {NumberKey("4"), 4}, {NumberKey("5"), 5}},
       "5   "},
      {"equal last names",
       {{"9", "Smith"}, {"3", "Jones"}, {"4", "smith"}},
       {},
       {{NameKey("JONES"), 2}, {NameKey("SMITH"), 1}, {NameKey("SMITH"), 3}},
       {{NumberKey("3"), 2}, {NumberKey("4"), 3}, {NumberKey("9"), 1}},
       "3   "},
      {"envelope 15 at records 2 and 7",
       {{"1", "A"}, {"15", "B"}, {"3", "C"}, {"4", "D"}, {"5", "E"}, {"6", "F"}, {"15", "G"}},
       {},
       {{NameKey("A"), 1}, {NameKey("B"), 2}, {NameKey("C"), 3}, {NameKey("D"), 4}, {NameKey("E"), 5},
        {NameKey("F"), 6}, {NameKey("G"), 7}},
       {{NumberKey("1"), 1}, {NumberKey("3"), 3}, {NumberKey("4"), 4}, {NumberKey("5"), 5}, {NumberKey("6"), 6},
        {NumberKey("15"), 2}},
       "7   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case starts from empty files and a reset headless machine. Without this the accounts of
    // the case before would still be in the data file, and snapshot 0 would show the earlier
    // repair.
    TearDown();
    SetUp();
    WriteAccounts(c.Accounts, c.Deleted);
    Repair();
    EXPECT_TRUE(NameIndexOpen && NumberIndexOpen);
    EXPECT_EQ(CheckIndexFile(kNameIndexFileName, kNameKeyLength, true), c.Names);
    EXPECT_EQ(CheckIndexFile(kNumberIndexFileName, kNumberKeyLength, false), c.Numbers);
    EXPECT_EQ(host::headless::SnapshotTextAt(0, 25, 10, 20), "Fixing Account: " + c.LastNumberShown);
    EXPECT_EQ(host::headless::SnapshotTextAt(0, 25, 11, 26), "Successful completion.....");
    EXPECT_EQ(host::headless::SnapshotTextAt(0, 25, 12, 18), "Press any key.....");
    // The repair builds under the new names and renames at the end, so a finished one leaves no
    // file under them.
    EXPECT_FALSE(fs::exists(kNewNameIndexFileName) || fs::exists(kNewNumberIndexFileName));
    if (c.Accounts.empty()) {
      // With no accounts each index is its header alone, which takes one page: 1733 bytes for
      // names and 941 for numbers.
      EXPECT_EQ(fs::file_size(kNameIndexFileName), 1733u);
      EXPECT_EQ(fs::file_size(kNumberIndexFileName), 941u);
    } else {
      // The repair leaves CurrentRecordNumber at the last record it went through. In each case
      // with accounts the last record is in use, so this equals the number of accounts written,
      // the deleted one included.
      EXPECT_EQ(CurrentRecordNumber, static_cast<int32_t>(c.Accounts.size()));
    }
  }
}

TEST_F(RepairTest, WindowAndTextsAsTheyStand) {
  WriteAccounts({{"1", "Ash"}});
  Repair();
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 30, 6, 22), "REBUILDING INDEX FILES");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 23, 7, 36), std::string(36, '\xC4'));
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 23, 5, 36), std::string(36, '\xDF'));
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 25, 8, 24), "Opening TITHORA.NAM.....");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 25, 9, 24), "Opening TITHORA.NBR.....");
  // SnapshotTextAt reads the display as it was when the repair waited for its key; TextAt reads it
  // as it is after RepairIndexes has returned. The same cells that held the first "Opening" line
  // must be blank now.
  EXPECT_EQ(host::headless::TextAt(25, 8, 24), std::string(24, ' ')) << "the window is removed";
}

TEST_F(RepairTest, GivesTheBytesOfKeyByKeyInsertionInRecordOrder) {
  WriteCongregation(*this, 8000);
  // The reference files come from the same data file and are made before the repair runs. The
  // comparison is of whole files, so it covers how pages were split and numbered and not just
  // which keys are present.
  const std::vector<uint8_t> names = InsertedKeyByKey(true), numbers = InsertedKeyByKey(false);
  int depth = 0;
  Repair();
  EXPECT_TRUE(ReadBytes(kNameIndexFileName) == names);
  EXPECT_TRUE(ReadBytes(kNumberIndexFileName) == numbers);
  CheckIndexFile(kNumberIndexFileName, kNumberKeyLength, false, &depth);
  // Three levels show that the data was large enough for pages above the leaves to split as well;
  // a smaller tree would leave that part of the rebuild untried.
  EXPECT_EQ(depth, 3);

  // A second repair, and one whose cache is too small to hold the indexes.
  Repair();
  EXPECT_TRUE(ReadBytes(kNameIndexFileName) == names);
  EXPECT_TRUE(ReadBytes(kNumberIndexFileName) == numbers);
  // Both sizes are divided by their page length, so this counts the pages of the two files
  // together. It guards the last run: should the test data ever shrink, this assertion fails
  // instead of the small-cache repair passing with indexes that fit.
  ASSERT_GT(fs::file_size(kNameIndexFileName) / 1733 + fs::file_size(kNumberIndexFileName) / 941, 256u + 40u);
  // That is 443648 bytes instead of 16 MiB, so pages have to leave the cache and come back during
  // the rebuild. The result must not depend on it.
  detail::RepairCacheBytes = 256 * 1733;
  Repair();
  EXPECT_TRUE(ReadBytes(kNameIndexFileName) == names);
  EXPECT_TRUE(ReadBytes(kNumberIndexFileName) == numbers);
}

TEST_F(RepairTest, StaleNewIndexFilesOfAnEarlierKillAreReplaced) {
  WriteAccounts({{"1", "Ash"}, {"2", "Birch"}});
  const std::vector<uint8_t> names = InsertedKeyByKey(true), numbers = InsertedKeyByKey(false);
  // The two leftovers fail in different ways. The 50000 bytes are longer than the index of two
  // accounts, so a file written over without being emptied would keep a tail and differ; the 3
  // bytes are too short to hold an index header.
  WriteBytes(kNewNameIndexFileName, std::vector<uint8_t>(50000, 0x5A));
  WriteBytes(kNewNumberIndexFileName, std::vector<uint8_t>(3, 1));
  Repair();
  EXPECT_TRUE(ReadBytes(kNameIndexFileName) == names);
  EXPECT_TRUE(ReadBytes(kNumberIndexFileName) == numbers);
  EXPECT_FALSE(fs::exists(kNewNameIndexFileName) || fs::exists(kNewNumberIndexFileName));
}

TEST_F(RepairTest, ARepairThatCannotFinishLeavesTheSessionAsItWasAndSaysWhy) {
  // Blocked is the new file that cannot be made, and Row is where its error appears: one below the
  // "Opening" line of that index, so 9 for names and 10 for numbers. The reason follows on the
  // next row.
  struct Case {
    const char* Blocked;
    int Row;
    const char* Text;
  };
  const Case cases[] = {{kNewNameIndexFileName, 9, "Error: Can't open TITHORA.NAM"},
                        {kNewNumberIndexFileName, 10, "Can't open TITHORA.NBR"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TearDown();
    SetUp();
    WriteAccounts({{"1", "Ash"}, {"2", "Birch"}});
    // WriteAccounts leaves the indexes empty, so their keys are added by hand. The look-ups after
    // the failed repair need something to find, and the comparison of bytes needs old indexes that
    // differ from freshly made ones.
    for (int32_t r : {1, 2}) {
      std::string key = NumberKey(std::to_string(r));
      AddKey(NumberIndex, r, key);
      key = NameKey(r == 1 ? "Ash" : "Birch");
      AddKey(NameIndex, r, key);
    }
    FlushAccountFiles();
    const std::vector<uint8_t> oldNames = ReadBytes(kNameIndexFileName), oldNumbers = ReadBytes(kNumberIndexFileName);
    fs::create_directory(c.Blocked);  // no file can be made under its name
    int bells = host::headless::BellCount();
    Repair();
    EXPECT_EQ(host::headless::SnapshotTextAt(0, 25, c.Row, static_cast<int>(std::string(c.Text).size())), c.Text);
    EXPECT_EQ(host::headless::SnapshotTextAt(0, 25, c.Row + 1, 31), "Reason: a directory " + std::string(c.Blocked));
    EXPECT_GT(host::headless::BellCount(), bells);
    // The old indexes, open under their own names: a look-up as a browse
    // makes it finds the account, with no fatal error.
    ASSERT_TRUE(NameIndexOpen && NumberIndexOpen);
    // An open flag alone would not show which file is behind the control. The name must be the
    // real one, since a control left on the new file would serve look-ups from an index that was
    // never finished.
    EXPECT_EQ(NameIndex.File.FileName, kNameIndexFileName);
    EXPECT_EQ(NumberIndex.File.FileName, kNumberIndexFileName);
    int32_t r = 0;
    std::string key = NumberKey("2");
    FindKey(NumberIndex, r, key);
    EXPECT_TRUE(AccessOK);
    EXPECT_EQ(r, 2);
    key = NameKey("Ash");
    FindKey(NameIndex, r, key);
    EXPECT_TRUE(AccessOK);
    EXPECT_EQ(r, 1);
    // Closing comes before the comparison so that anything a close might still write to the old
    // indexes would be seen.
    CloseAccountFiles();
    EXPECT_TRUE(ReadBytes(kNameIndexFileName) == oldNames);
    EXPECT_TRUE(ReadBytes(kNumberIndexFileName) == oldNumbers);
    // The blocking directory still stands under one of these names, so exists would be true for
    // it. Asking for a regular file tells a leftover of the repair from the obstacle that the test
    // itself put there.
    EXPECT_FALSE(fs::is_regular_file(kNewNameIndexFileName) || fs::is_regular_file(kNewNumberIndexFileName));
    // Only one new file may be blocked at a time; left in place, the directory for the names would
    // stop the second case before it reached the numbers.
    fs::remove(c.Blocked);
  }
}

// The screen's row 11 from column 25, as the display holds it now.
std::string RowElevenNow() {
  std::string text;
  // The 33 columns fit the longest failure text: "TITHORA.NAM not saved: " has 23 characters and
  // "disk error" has 10. The cells are read directly because this runs inside a disk call, where
  // no snapshot is taken.
  for (int column = 25; column <= 57; ++column) text += static_cast<char>(host::CellAt(column, 11).Character);
  return text;
}

// Each write, commit and rename of the repair failed in turn, with a full
// disk and a disk error: the window says which file was not saved and
// why, never "Successful completion.....", and the session goes on with
// the files under the real names (each old or whole rebuilt, open, no new
// file left).  In the run that nothing stops, "Successful completion....."
// is on the display at none of the disk calls: it is drawn after the last
// rename and the last commit of the directory.
TEST_F(RepairTest, AFailingWriteCommitOrRenameIsSaidAndTheOldFilesStayInUse) {
  WriteAccounts({{"1", "Ash"}, {"2", "Birch"}, {"3", "Cedar"}});
  const std::vector<uint8_t> newNames = InsertedKeyByKey(true), newNumbers = InsertedKeyByKey(false);
  FlushAccountFiles();
  const std::vector<uint8_t> oldNames = ReadBytes(kNameIndexFileName), oldNumbers = ReadBytes(kNumberIndexFileName);
  // One entry for each disk call of the repair, with what row 11 showed at that moment. The
  // display has to be read during the call, since afterwards it no longer tells which came first.
  struct Seen {
    testing::DiskCall Call;
    bool SuccessShown;
  };
  std::vector<Seen> seen;
  bool watching = false;
  // The watcher holds references to seen and watching, so it must be gone before they are. A
  // destructor does this on every way out, including the return inside a failed ASSERT, and being
  // declared after them it runs first.
  struct StopWatching {
    ~StopWatching() {
      testing::WatchDiskCalls(nullptr);
      testing::ArmDiskCallFault(0, testing::DiskCallFault::None);
    }
  } stopWatching;
  testing::WatchDiskCalls([&](testing::DiskCall call) {
    if (watching) seen.push_back({call, RowElevenNow().starts_with("Successful completion")});
  });
  int failures = 0;
  // The loop has no bound of its own because the number of disk calls is not fixed here. If the
  // repair made 8, calls 1 to 8 would each fail twice, once per error, and run 9 would find
  // nothing to fail and return from the test. The limit of 100 near the end stops a repair that
  // never gets through.
  for (long nth = 1;; ++nth) {
    for (int error : {ENOSPC, EIO}) {
      SCOPED_TRACE("disk call " + std::to_string(nth) + " failing with " + std::to_string(error));
      CloseAccountFiles();
      // Every run starts from the same old indexes, as an earlier failure may have come after one
      // of them was already replaced. The mark is also put back, so that the run that succeeds can
      // show it was removed.
      WriteBytes(kNameIndexFileName, oldNames);
      WriteBytes(kNumberIndexFileName, oldNumbers);
      WriteBytes(kIndexChangeMarkFileName, {});
      OpenAccountFiles("");
      ASSERT_TRUE(DataFileOpen && NameIndexOpen && NumberIndexOpen);
      // The reset drops the snapshots of earlier runs, so number 0 and the count of 1 checked
      // below belong to this repair alone.
      host::headless::Reset();
      seen.clear();
      testing::ArmDiskCallFault(nth, testing::DiskCallFault::Fail, error);
      watching = true;
      Repair();
      watching = false;
      // The fault was reached only if the repair made at least nth disk calls; with fewer it ran
      // undisturbed and must have succeeded.
      const bool failed = testing::DiskCallsSeen() >= nth;
      testing::ArmDiskCallFault(0, testing::DiskCallFault::None);
      ASSERT_EQ(host::headless::SnapshotCount(), 1);
      const std::string row11 = host::headless::SnapshotTextAt(0, 25, 11, 33);
      const std::string row12 = host::headless::SnapshotTextAt(0, 25, 12, 32);
      for (const Seen& call : seen) EXPECT_FALSE(call.SuccessShown) << "success drawn before a disk call";
      EXPECT_TRUE(NameIndexOpen && NumberIndexOpen);
      CloseAccountFiles();
      EXPECT_FALSE(fs::exists(kNewNameIndexFileName) || fs::exists(kNewNumberIndexFileName));
      const std::vector<uint8_t> names = ReadBytes(kNameIndexFileName), numbers = ReadBytes(kNumberIndexFileName);
      if (!failed) {
        EXPECT_EQ(row11.substr(0, 26), "Successful completion.....");
        EXPECT_TRUE(names == newNames && numbers == newNumbers);
        EXPECT_FALSE(fs::exists(kIndexChangeMarkFileName));
        int renames = 0;
        for (const Seen& call : seen) renames += call.Call == testing::DiskCall::Rename;
        // One rename for each index. The sync that must come last makes the renames themselves
        // lasting; ending on a rename would leave the new names uncommitted.
        EXPECT_EQ(renames, 2);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().Call, testing::DiskCall::Sync) << "the directory committed last";
        // Six failures mean at least three disk calls, each tried with both errors. Without this
        // the test could pass on a repair whose disk calls are not seen at all.
        EXPECT_GE(failures, 6);
        return;
      }
      ++failures;
      const std::string why = error == ENOSPC ? "disk full" : "disk error";
      // The reason is padded to the 10 characters of "disk error", so "disk full" is followed by
      // one blank. Which file is named depends on the call that failed, so each of the three is
      // accepted.
      EXPECT_TRUE(row11 == "TITHORA.NAM not saved: " + why + std::string(10 - why.size(), ' ') ||
                  row11 == "TITHORA.NBR not saved: " + why + std::string(10 - why.size(), ' ') ||
                  row11 == "TITHORA.CHG not saved: " + why + std::string(10 - why.size(), ' '))
          << row11;
      EXPECT_EQ(row12, "Old files in use. Press any key.");
      // The two indexes are judged separately: a failure after the first rename leaves the names
      // rebuilt and the numbers old. What is ruled out is a file that is neither.
      EXPECT_TRUE(names == oldNames || names == newNames);
      EXPECT_TRUE(numbers == oldNumbers || numbers == newNumbers);
      ASSERT_LT(nth, 100);
    }
  }
}

TEST_F(RepairTest, AKillAtAnyMomentLeavesEachIndexOldOrRebuilt) {
  WriteCongregation(*this, 12000);
  const std::vector<uint8_t> newNames = InsertedKeyByKey(true), newNumbers = InsertedKeyByKey(false);
  // The old indexes: the keys of a few accounts only.
  for (int32_t r = 1; r <= 50; ++r) {
    std::string key = NumberKey(std::to_string(r));
    AddKey(NumberIndex, r, key);
    key = NameKey("OLD");
    AddKey(NameIndex, r, key);
  }
  CloseAccountFiles();
  const std::vector<uint8_t> oldNames = ReadBytes(kNameIndexFileName), oldNumbers = ReadBytes(kNumberIndexFileName);
  // The repair without its window or keys, for use in a child process. Both rebuilds must be
  // started before the first record is entered, because EnterKeysOfRecord serves both, and only
  // CompleteIndexRebuilds puts the results under the real names.
  auto rebuild = [] {
    OpenFile(AccountDataFile, kDataFileName, kAccountRecordLength);
    StartIndexRebuild(AccountIndex::Name, "");
    StartIndexRebuild(AccountIndex::Number, "");
    std::array<uint8_t, kAccountRecordSize> record{};
    for (int32_t r = 1; r < FileRecordCount(AccountDataFile); ++r) EnterKeysOfRecord(r, record);
    CompleteIndexRebuilds("");
  };
  long took = 0;
  // A delay of -1 means no kill. This first run measures the time that the kills are spread over,
  // and the check after it proves that the lambda does the whole rebuild when left alone.
  ASSERT_TRUE(testing::RunInChildKilledAfter(rebuild, -1, &took));
  ASSERT_TRUE(ReadBytes(kNameIndexFileName) == newNames);
  int rebuiltSeen = 0, oldSeen = 0;
  // Kills spread over the whole rebuild; the last run is not killed.
  for (int i = 0; i <= 11; ++i) {
    // If the rebuild took 50000 microseconds, the kills come at 0, 5000, 10000 and so on up to
    // 50000, and run 11 goes to its end. Multiplying before dividing keeps the steps even.
    long at = i < 11 ? took * i / 10 : -1;
    // Only the real names are restored. New files that a killed run left behind can stay, so the
    // next run also has to cope with them.
    WriteBytes(kNameIndexFileName, oldNames);
    WriteBytes(kNumberIndexFileName, oldNumbers);
    testing::RunInChildKilledAfter(rebuild, at);
    for (auto [path, old, rebuilt] : {std::tuple{kNameIndexFileName, &oldNames, &newNames},
                                      std::tuple{kNumberIndexFileName, &oldNumbers, &newNumbers}}) {
      std::vector<uint8_t> now = ReadBytes(path);
      EXPECT_TRUE(now == *old || now == *rebuilt) << path << " after a kill at " << at << " us";
      (now == *rebuilt ? rebuiltSeen : oldSeen)++;
    }
  }
  // Both outcomes must occur or the test has shown little. The unkilled last run supplies rebuilt
  // files, and the kill at 0 is there to supply old ones.
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(rebuiltSeen, 0);
}

// The log-on check, from closed files.
class LogOnRepairTest : public RepairTest {
 protected:
  // The name index stays empty and the number index knows only record 1, so the indexes lack keys
  // from the start. The files end closed because CheckAccountFiles opens them itself.
  void SetUp() override {
    RepairTest::SetUp();
    WriteAccounts({{"1", "Ash"}, {"2", "Birch"}});
    std::string key = NumberKey("1");
    AddKey(NumberIndex, 1, key);
    CloseAccountFiles();
  }
};

TEST_F(LogOnRepairTest, ADamagedIndexHeaderUnderAWholeDataFileIsRebuiltAtEitherLevel) {
  // Value is written at Offset as four bytes, with two exceptions: at offset 12 the field has two
  // bytes, low byte first, so 941 becomes 0xAD, 0x03; and -2 is no value but asks for the file to
  // be cut to 10 bytes.
  struct Case {
    const char* What;
    const char* File;
    size_t Offset;
    int32_t Value;
  };
  const Case cases[] = {
      {"record length of the name index", kNameIndexFileName, 12, 941},
      {"record length of the number index", kNumberIndexFileName, 12, 1733},
      {"root beyond the file", kNumberIndexFileName, 8, 99},
      {"free list head beyond the file", kNumberIndexFileName, 0, 7},
      {"header cut short", kNumberIndexFileName, 0, -2},
  };
  for (bool supervisor : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.What) + (supervisor ? ", supervisor" : ", user"));
      // There is no fresh SetUp between the cases. After the first one both indexes have been
      // rebuilt whole, so from then on the damage made here is the only reason for a rebuild.
      std::vector<uint8_t> damaged = ReadBytes(c.File);
      if (c.Value == -2)
        damaged.resize(10);
      else if (c.Offset == 12)
        damaged[12] = static_cast<uint8_t>(c.Value), damaged[13] = static_cast<uint8_t>(c.Value >> 8);
      else
        testing::PutInt32At(damaged, c.Offset, c.Value);
      WriteBytes(c.File, damaged);

      shell::IsSupervisor = supervisor;
      // The snapshots of earlier cases are kept, so the count taken now is the number that the
      // next one will get.
      const int snapshots = host::headless::SnapshotCount();
      host::headless::TypeSnapshot();
      host::headless::Type(' ');
      EXPECT_TRUE(CheckAccountFiles()) << "no other key is scripted: a question or a warning would end the test";
      EXPECT_EQ(host::headless::SnapshotTextAt(snapshots, 30, 6, 22), "REBUILDING INDEX FILES");
      EXPECT_TRUE(DataFileOpen && NameIndexOpen && NumberIndexOpen);
      CloseAccountFiles();
      EXPECT_EQ(CheckIndexFile(kNameIndexFileName, kNameKeyLength, true),
                (std::vector<IndexEntry>{{NameKey("ASH"), 1}, {NameKey("BIRCH"), 2}}));
      EXPECT_EQ(CheckIndexFile(kNumberIndexFileName, kNumberKeyLength, false),
                (std::vector<IndexEntry>{{NumberKey("1"), 1}, {NumberKey("2"), 2}}));
    }
  }
}

TEST_F(LogOnRepairTest, AfterTheRepairOfAMissingIndexAUserGetsNoQuestion) {
  fs::remove(kNameIndexFileName);
  shell::IsSupervisor = true;
  host::headless::TypeSnapshot();
  host::headless::Type(' ');
  ASSERT_TRUE(CheckAccountFiles());
  // A missing file, unlike one with a damaged header, is not rebuilt by the check: a supervisor
  // gets the warning, which takes the one scripted key, and goes on without the index until the
  // repair is run.
  EXPECT_FALSE(NameIndexOpen);
  Repair();
  CloseAccountFiles();
  shell::IsSupervisor = false;
  EXPECT_TRUE(CheckAccountFiles()) << "no key is scripted: a question would end the test";
  EXPECT_EQ(CheckIndexFile(kNameIndexFileName, kNameKeyLength, true),
            (std::vector<IndexEntry>{{NameKey("ASH"), 1}, {NameKey("BIRCH"), 2}}));
}

// A log-on after an unclean end, at the user level: three accounts, both
// indexes sound and flushed, files closed.
class UncleanEndTest : public RepairTest {
 protected:
  // The repair is what fills both indexes, as WriteAccounts adds no keys. The level is lowered
  // last because RepairTest::SetUp sets it to supervisor.
  void SetUp() override {
    RepairTest::SetUp();
    WriteAccounts({{"1", "Ash"}, {"2", "Birch"}, {"3", "Cedar"}});
    Repair();
    CloseAccountFiles();
    shell::IsSupervisor = false;
  }

  // The log-on check; true when it showed the repair window.
  bool LogOnRebuilt() {
    int snapshots = host::headless::SnapshotCount();
    host::headless::TypeSnapshot();
    host::headless::Type(' ');
    EXPECT_TRUE(CheckAccountFiles());
    bool rebuilt = host::headless::SnapshotCount() > snapshots &&
                   host::headless::SnapshotTextAt(snapshots, 30, 6, 22) == "REBUILDING INDEX FILES";
    // When no window came up, the queued snapshot and key are still waiting. Left there, they
    // would be taken by the next log-on in the same test.
    if (!rebuilt) host::headless::Reset();  // the key is not wanted
    return rebuilt;
  }
};

TEST_F(UncleanEndTest, TheFirstIndexChangeLeavesTheMarkAndTheFlushRemovesIt) {
  // Opening alone must not set the mark, or every log-on after a kill would rebuild even if
  // nothing had been changed. It appears with the first AddKey, before any flush, and goes when
  // the flush has brought the files into step.
  OpenAccountFiles("");
  EXPECT_FALSE(fs::exists(kIndexChangeMarkFileName));
  std::string key = NumberKey("4");
  AddKey(NumberIndex, 3, key);
  EXPECT_TRUE(fs::exists(kIndexChangeMarkFileName));
  FlushAccountFiles();
  EXPECT_FALSE(fs::exists(kIndexChangeMarkFileName));
}

TEST_F(UncleanEndTest, ALogOnRebuildsMarkedOrOutOfStepIndexesWhateverTheLevel) {
  // Before alters the closed files ahead of the log-on. The cases run one after another on the
  // same files, so each relies on the one before having left the indexes in step.
  struct Case {
    const char* What;
    std::function<void()> Before;
    bool Rebuilt;
  };
  const Case cases[] = {
      {"sound files", [] {}, false},
      {"the mark left by a kill", [] { WriteBytes(kIndexChangeMarkFileName, {}); }, true},
      {"an account in neither index",
       [] {
         OpenFile(AccountDataFile, kDataFileName, kAccountRecordLength);
         int32_t r = 0;
         // The record goes into the data file alone, with no AddKey and no mark, so only a
         // comparison of the indexes with the data file can reveal it.
         AddRec(AccountDataFile, r, AccountBytes("4", "Dogwood"));
         CloseFile(AccountDataFile);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    c.Before();
    EXPECT_EQ(LogOnRebuilt(), c.Rebuilt);
    EXPECT_TRUE(DataFileOpen && NameIndexOpen && NumberIndexOpen);
    EXPECT_FALSE(fs::exists(kIndexChangeMarkFileName));
    int32_t r = 0;
    std::string key = NumberKey("4");
    FindKey(NumberIndex, r, key);
    // Envelope 4 exists only once the last case has added it. Finding it there shows that the
    // rebuild read the new record; not finding it earlier shows that the look-up does not succeed
    // by chance.
    EXPECT_EQ(AccessOK, std::string(c.What) == "an account in neither index");
    CloseAccountFiles();
    EXPECT_FALSE(LogOnRebuilt()) << "in step afterwards";
    CloseAccountFiles();
  }
}

TEST_F(UncleanEndTest, AUserWhoseIndexesCannotBeRebuiltIsAskedForTheDataPath) {
  // The mark makes the check try a rebuild, and the directory makes that fail. The check then
  // closes both indexes, which for a user leads to the question of the data path; "n" ends the
  // program.
  WriteBytes(kIndexChangeMarkFileName, {});
  fs::create_directory(kNewNameIndexFileName);  // no file can be made under its name
  const int snapshots = host::headless::SnapshotCount();
  host::headless::TypeSnapshot();  // the repair's failure
  host::headless::Type(' ');
  host::headless::TypeSnapshot();  // the question
  host::headless::Type('n');
  // The headless machine reports the end of the program as an exception, so the line after the
  // call is reached only if the log-on wrongly went on.
  try {
    CheckAccountFiles();
    ADD_FAILURE() << "the log-on went on without indexes";
  } catch (const host::headless::ProgramEnded& ended) {
    EXPECT_EQ(ended.ExitCode, host::kExitDataFilesMissing);
  }
  EXPECT_EQ(host::headless::SnapshotTextAt(snapshots, 25, 9, 29), "Error: Can't open TITHORA.NAM");
  EXPECT_EQ(host::headless::SnapshotTextAt(snapshots + 1, 18, 7, 46), "DATA FILES NOT FOUND - Reset File Path (Y/N)? ");
  fs::remove(kNewNameIndexFileName);
}

// Damage that the data file itself shows, at log-on: three accounts with
// both indexes sound, files closed.
class DataDamageTest : public UncleanEndTest {
 protected:
  // The log-on check with a key for each window it shows; the texts of
  // the first from row 10 on, at the column of the notices.
  std::vector<std::string> LogOnNotice(int windows, bool& result) {
    // The number of windows must be right, as each one takes a key. The text area follows from
    // ShowNotice: the frame starts at column 40 - 60 / 2 = 10 and the text two further on, at 12,
    // with a width of 56 from row 10.
    const int snapshots = host::headless::SnapshotCount();
    for (int i = 0; i < windows; ++i) {
      host::headless::TypeSnapshot();
      host::headless::Type(' ');
    }
    result = CheckAccountFiles();
    std::vector<std::string> lines;
    if (host::headless::SnapshotCount() <= snapshots) return lines;
    for (int row = 10; row <= 17; ++row) {
      std::string line = host::headless::SnapshotTextAt(snapshots, 12, row, 56);
      // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
      // erased and the row becomes an empty string.
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  }
  static void CutDataFile(size_t bytes) {
    std::vector<uint8_t> data = ReadBytes(kDataFileName);
    data.resize(bytes);
    WriteBytes(kDataFileName, data);
  }
};

TEST_F(DataDamageTest, ASupervisorIsToldWhatIsGoneAndTheOldIndexesAreKeptAside) {
  const std::vector<uint8_t> names = ReadBytes(kNameIndexFileName), numbers = ReadBytes(kNumberIndexFileName);
  // Two records remain, the header and Ash. The indexes still name records 2 and 3, which is where
  // the count of 2 in the notice comes from.
  CutDataFile(2 * kAccountRecordLength);  // Birch and Cedar gone
  shell::IsSupervisor = true;
  bool result = false;
  std::vector<std::string> lines = LogOnNotice(2, result);  // the notice, the repair
  EXPECT_TRUE(result);
  EXPECT_EQ(lines, (std::vector<std::string>{"2 accounts named by the index files are",
                                             "gone from the data file TITHORA.DAT.",
                                             "A backup or a kept year is the way back.", "",
                                             "The old index files are kept aside as",
                                             "OLDNAM.NDX and OLDNBR.NDX;",
                                             "the index files are rebuilt from the accounts left.", ""}));
  EXPECT_TRUE(ReadBytes("OLDNAM.NDX") == names);
  EXPECT_TRUE(ReadBytes("OLDNBR.NDX") == numbers);
  EXPECT_TRUE(NameIndexOpen && NumberIndexOpen);
  CloseAccountFiles();
  EXPECT_EQ(CheckIndexFile(kNameIndexFileName, kNameKeyLength, true), (std::vector<IndexEntry>{{NameKey("ASH"), 1}}));

  // Damage again later: the first kept files stay, the new go beside them.
  const std::vector<uint8_t> rebuiltNames = ReadBytes(kNameIndexFileName);
  // Now the header is whole but only 100 bytes of record 1 are left. Ash is lost as well, hence
  // the singular, and the cut inside a record adds the line about it.
  CutDataFile(kAccountRecordLength + 100);
  lines = LogOnNotice(2, result);
  EXPECT_EQ(lines[0], "1 account named by the index files is");
  EXPECT_EQ(lines[2], "TITHORA.DAT ends in part of a record: it was cut short.");
  EXPECT_EQ(lines[6], "OLDNAM2.NDX and OLDNBR2.NDX;");
  EXPECT_TRUE(ReadBytes("OLDNAM.NDX") == names);
  EXPECT_TRUE(ReadBytes("OLDNAM2.NDX") == rebuiltNames);
  CloseAccountFiles();
  EXPECT_EQ(fs::file_size(kDataFileName), size_t{kAccountRecordLength}) << "the part of a record dropped";
  lines = LogOnNotice(1, result);
  // With no notice lines is empty, and lines[0] is then not evaluated, because the message after
  // an expectation is built only when it fails.
  EXPECT_TRUE(lines.empty()) << "whole again: " << lines[0];
  for (const char* kept : {"OLDNAM.NDX", "OLDNBR.NDX", "OLDNAM2.NDX", "OLDNBR2.NDX"}) fs::remove(kept);
}

TEST_F(DataDamageTest, AUserIsToldToCallTheSupervisorAndNothingIsChanged) {
  CutDataFile(2 * kAccountRecordLength);
  const std::vector<uint8_t> data = ReadBytes(kDataFileName), names = ReadBytes(kNameIndexFileName),
                             numbers = ReadBytes(kNumberIndexFileName);
  // Starting from true makes sure that the false comes from the check. One scripted window is
  // enough, as a user gets the notice and no repair.
  bool result = true;
  std::vector<std::string> lines = LogOnNotice(1, result);
  EXPECT_FALSE(result) << "back to the title screen";
  EXPECT_FALSE(DataFileOpen || NameIndexOpen || NumberIndexOpen);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "2 accounts named by the index files are");
  EXPECT_EQ(lines[4], "Call the supervisor: nothing has been changed.");
  EXPECT_TRUE(ReadBytes(kDataFileName) == data);
  EXPECT_TRUE(ReadBytes(kNameIndexFileName) == names);
  EXPECT_TRUE(ReadBytes(kNumberIndexFileName) == numbers);
  EXPECT_FALSE(fs::exists("OLDNAM.NDX"));
}

TEST_F(DataDamageTest, ADamagedFreeListIsRebuiltAndSaidAtEitherLevel) {
  for (bool supervisor : {false, true}) {
    SCOPED_TRACE(supervisor ? "supervisor" : "user");
    // Birch deleted with its keys; then the list's count made wrong.
    OpenAccountFiles("");
    int32_t r = 2;
    std::string key = NumberKey("2");
    // The keys go together with the record so that the indexes stay in step with the data file,
    // and the free list is left as the only damage.
    DeleteKey(NumberIndex, r, key);
    key = NameKey("BIRCH");
    DeleteKey(NameIndex, r, key);
    DeleteRec(AccountDataFile, 2);
    CloseAccountFiles();
    std::vector<uint8_t> data = ReadBytes(kDataFileName);
    // The four bytes at offset 4 hold the count of free records. Claiming 7 when the list does not
    // have that many makes it unsound, which leads to the notice and then to a rebuild of the
    // indexes.
    testing::PutInt32At(data, 4, 7);
    WriteBytes(kDataFileName, data);

    shell::IsSupervisor = supervisor;
    bool result = false;
    std::vector<std::string> lines = LogOnNotice(2, result);  // the notice, the repair
    EXPECT_TRUE(result);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "The list of free records of TITHORA.DAT");
    EXPECT_EQ(AccountDataFile.FreeListHead, 2);
    EXPECT_EQ(AccountDataFile.FreeCount, 1);
    // This reads the file while it is still open, so the corrected count must already be on the
    // disk and not only in AccountDataFile.
    EXPECT_EQ(testing::Int32At(ReadBytes(kDataFileName), 4), 1);
    // The next account takes the free record, without a fatal error.
    int32_t added = 0;
    AddRec(AccountDataFile, added, AccountBytes("9", "Elm"));
    EXPECT_EQ(added, 2);
    DeleteRec(AccountDataFile, 2);
    CloseAccountFiles();
  }
}

}  // namespace
}  // namespace store
