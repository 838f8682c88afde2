// The log-on check of the account files: sound files pass it; each kind of
// damage that a kill or a flipped bit leaves fails it, without a fatal
// error, and data that is gone and a damaged free list are told apart
// from indexes that lag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/account_files.h"
#include "store/store_test_support.h"
#include "store/index_step_check.h"
#include "store/indexed_files.h"

namespace store {
namespace {

using testing::AccountBytes;
using testing::Int32At;
using testing::PutInt32At;
using testing::ReadBytes;
using testing::WriteBytes;

// Builds a sound set of account files, damages them one way at a time and compares what the check
// reports with what that damage should show. The fixture makes 300 accounts with both index
// entries; each table row then closes, changes or reopens the files through the helpers below. The
// helpers share the three global file objects, so OpenAll and CloseAll have to be paired, and
// Change works on closed files. The constants are record lengths, so page or record n starts at n
// times the length.
constexpr size_t kData = 775, kName = 1733, kNumber = 941;

// AddRec leaves the new record's number in r, and both index entries are added with it. The record
// must therefore come first: before that call r is still 0, which names no account.
void AddAccount(const std::string& number, const std::string& name) {
  int32_t r = 0;
  AddRec(AccountDataFile, r, AccountBytes(number, name));
  std::string key = MakeKey(number, kNumberKeyKind);
  AddKey(NumberIndex, r, key);
  key = MakeKey(name, kNameKeyKind);
  AddKey(NameIndex, r, key);
}

void OpenAll() {
  OpenFile(AccountDataFile, kDataFileName, kAccountRecordLength);
  OpenIndex(NameIndex, kNameIndexFileName, kNameKeyLength, true);
  OpenIndex(NumberIndex, kNumberIndexFileName, kNumberKeyLength, false);
}

void CloseAll() {
  CloseFile(AccountDataFile);
  CloseIndex(NameIndex);
  CloseIndex(NumberIndex);
}

// 300 accounts, both indexes of two levels.
class StepCheckTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    MakeFile(AccountDataFile, kDataFileName, kAccountRecordLength);
    MakeIndex(NameIndex, kNameIndexFileName, kNameKeyLength, true);
    MakeIndex(NumberIndex, kNumberIndexFileName, kNumberKeyLength, false);
    // Records are handed out in order, so account i sits in record i of a file of 301 records,
    // record 0 being the header. Only 23 different names occur, which gives the name index many
    // equal keys.
    for (int i = 1; i <= 300; ++i) AddAccount(std::to_string(i), "Name" + std::to_string(i % 23));
    CloseAll();
  }
};

// Changes the bytes of a file.
void Change(const char* file, const std::function<void(std::vector<uint8_t>&)>& change) {
  // Reads the whole file, lets the caller alter or resize the bytes, and writes it back. The files
  // must be closed, so that the next OpenAll starts from the changed bytes.
  std::vector<uint8_t> bytes = ReadBytes(file);
  change(bytes);
  WriteBytes(file, bytes);
}

// The index header in record 0 holds the root's page number at byte 8.
int32_t RootOf(const char* file) { return Int32At(ReadBytes(file), 8); }

// Deletes the account of record r (envelope number r) with its keys.
void DeleteAccount(int32_t r) {
  // Rebuilds the keys from r alone, which works only for the accounts SetUp made, where number and
  // name both follow from the record number.
  std::string key = MakeKey(std::to_string(r), kNumberKeyKind);
  int32_t found = r;
  DeleteKey(NumberIndex, found, key);
  key = MakeKey("Name" + std::to_string(r % 23), kNameKeyKind);
  // Names repeat every 23 accounts, so the key alone would not single out this entry; r does.
  DeleteKey(NameIndex, r, key);
  DeleteRec(AccountDataFile, r);
}

StepFindings CheckOpenFiles() {
  return CheckAccountFilesStep(AccountDataFile.Fd, NameIndex.File.Fd, NumberIndex.File.Fd);
}

// The expectations keep three things apart: indexes that lag, accounts that are gone and a broken
// free list. A broken free list alone leaves the indexes in step, and a lagging index alone counts
// no account as gone.
TEST_F(StepCheckTest, EachKindOfDamageIsFound) {
  struct Case {
    const char* What;
    std::function<void()> Damage;
    bool InStep;
    int64_t AccountsGone = 0;
    bool CutShort = false;
    bool FreeListSound = true;
  };
  // Gives the free-list rows a list to damage: the header holds the head at byte 0 and the count
  // at byte 4, and a free record holds the next one at its byte 0. Writing 20 into record 10 thus
  // gives 20, 10, 20 and so on; writing 30 leads to a live account.
  auto withTwoDeleted = [](const std::function<void(std::vector<uint8_t>&)>& change) {
    OpenAll();
    DeleteAccount(10);
    DeleteAccount(20);  // the list: 20, 10
    CloseAll();
    Change(kDataFileName, change);
  };
  // Index offsets follow the page layout: 5 bytes, then 72 items of 24 bytes (names) or 13 bytes
  // (numbers), so 5 + 72 * 24 = 1733 and 5 + 72 * 13 = 941. An item starts with its record
  // reference, then its child reference at byte 4 and its key at byte 8. Cutting the data to 250
  // records leaves accounts 1 to 249, hence 51 gone.
  const Case cases[] = {
      {"sound files", [] {}, true},
      {"an envelope number shared, held for the lower record",
       [] {
         OpenAll();
         int32_t r = 0;
         // Number 7 stays held for record 7 alone; the new record gets just its name entry, and
         // that still counts as in step.
         AddRec(AccountDataFile, r, AccountBytes("7", "Shared"));
         std::string key = MakeKey("Shared", kNameKeyKind);
         AddKey(NameIndex, r, key);
         CloseAll();
       },
       true},
      {"an envelope number shared, held for neither",
       [] {
         OpenAll();
         int32_t r = 0;
         AddRec(AccountDataFile, r, AccountBytes("7", "Shared"));
         std::string key = MakeKey("Shared", kNameKeyKind);
         AddKey(NameIndex, r, key);
         key = MakeKey("7", kNumberKeyKind);
         // With the entry of record 7 removed as well, two accounts carry the number and the index
         // holds it for neither.
         int32_t seven = 7;
         DeleteKey(NumberIndex, seven, key);
         CloseAll();
       },
       false},
      {"two accounts deleted with their keys", [withTwoDeleted] { withTwoDeleted([](std::vector<uint8_t>&) {}); }, true},
      {"the data file cut short at a record boundary",
       [] { Change(kDataFileName, [](std::vector<uint8_t>& b) { b.resize(250 * kData); }); }, false, 51},
      {"the data file cut in the middle of a record",
       [] { Change(kDataFileName, [](std::vector<uint8_t>& b) { b.resize(250 * kData + 100); }); }, false, 51, true},
      {"the free list in a loop",
       [withTwoDeleted] { withTwoDeleted([](std::vector<uint8_t>& b) { PutInt32At(b, kData * 10, 20); }); }, true, 0,
       false, false},
      {"the free list's head past the end",
       [withTwoDeleted] { withTwoDeleted([](std::vector<uint8_t>& b) { PutInt32At(b, 0, 5000); }); }, true, 0, false,
       false},
      {"the free list leading to an account",
       [withTwoDeleted] { withTwoDeleted([](std::vector<uint8_t>& b) { PutInt32At(b, kData * 10, 30); }); }, true, 0,
       false, false},
      {"the free list's count wrong",
       [withTwoDeleted] { withTwoDeleted([](std::vector<uint8_t>& b) { PutInt32At(b, 4, 3); }); }, true, 0, false,
       false},
      {"the root of the number index 0",
       [] { Change(kNumberIndexFileName, [](std::vector<uint8_t>& b) { PutInt32At(b, 8, 0); }); }, false},
      {"a flipped bit in a key of the name index",
       [] { Change(kNameIndexFileName, [](std::vector<uint8_t>& b) { b[kName * 1 + 5 + 24 * 3 + 10] ^= 0x04; }); },
       false},
      {"an entry sent to another account",
       [] { Change(kNumberIndexFileName, [](std::vector<uint8_t>& b) { PutInt32At(b, kNumber * 1 + 5 + 13 * 2, 299); }); },
       false},
      {"an entry sent past the end of the data file",
       [] { Change(kNumberIndexFileName, [](std::vector<uint8_t>& b) { PutInt32At(b, kNumber * 1 + 5 + 13 * 2, 301); }); },
       false, 1},
      {"an item count of 0",
       [] { Change(kNameIndexFileName, [](std::vector<uint8_t>& b) { b[kName * 1] = 0; }); }, false},
      {"an item count beyond 72",
       [] { Change(kNumberIndexFileName, [](std::vector<uint8_t>& b) { b[kNumber * RootOf(kNumberIndexFileName)] = 200; }); },
       false},
      {"a child that refers to the root",
       [] {
         // The first item's child reference in the root now leads back to the root, so a walk that
         // did not watch for repeats would never end.
         int32_t root = RootOf(kNameIndexFileName);
         Change(kNameIndexFileName, [root](std::vector<uint8_t>& b) { PutInt32At(b, kName * root + 5 + 4, root); });
       },
       false},
      {"an account in neither index",
       [] {
         OpenAll();
         int32_t r = 0;
         // No keys are added, so the data file is ahead of both indexes.
         AddRec(AccountDataFile, r, AccountBytes("999", "Lost"));
         CloseAll();
       },
       false},
      {"a deleted account still in both indexes",
       [] {
         OpenAll();
         // The entries for record 150 stay behind. The record is free but still inside the file,
         // so the account counts as deleted, not gone.
         DeleteRec(AccountDataFile, 150);
         CloseAll();
       },
       false},
      {"a page neither in the tree nor free",
       [] { Change(kNameIndexFileName, [](std::vector<uint8_t>& b) { b.resize(b.size() + kName, 0); }); }, false},
  };
  // Taken once before the first row, so that each row starts from the same sound files whatever
  // the row before it did.
  const std::vector<uint8_t> data = ReadBytes(kDataFileName), names = ReadBytes(kNameIndexFileName),
                             numbers = ReadBytes(kNumberIndexFileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    WriteBytes(kDataFileName, data);
    WriteBytes(kNameIndexFileName, names);
    WriteBytes(kNumberIndexFileName, numbers);
    c.Damage();
    OpenAll();
    StepFindings findings = CheckOpenFiles();
    EXPECT_EQ(findings.IndexesInStep(), c.InStep);
    EXPECT_EQ(findings.AccountsGone, c.AccountsGone);
    EXPECT_EQ(findings.DataCutShort, c.CutShort);
    EXPECT_EQ(findings.FreeListSound, c.FreeListSound);
    CloseAll();
  }
}

// A descriptor of -1 stands for an index that could not be opened. With no entries to read,
// nothing can name an account beyond the data file, so no data is reported gone.
TEST_F(StepCheckTest, AnIndexThatIsNotThereIsNotInStepAndNamesNothing) {
  OpenFile(AccountDataFile, kDataFileName, kAccountRecordLength);
  StepFindings findings = CheckAccountFilesStep(AccountDataFile.Fd, -1, -1);
  EXPECT_FALSE(findings.NameIndexInStep);
  EXPECT_FALSE(findings.NumberIndexInStep);
  EXPECT_FALSE(findings.DataGone());
  EXPECT_TRUE(findings.FreeListSound);
  CloseFile(AccountDataFile);
}

}  // namespace
}  // namespace store
