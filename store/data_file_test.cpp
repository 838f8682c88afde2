// Tests of data files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <span>
#include <vector>

#include "store/indexed_files.h"
#include "store/store_test_support.h"

namespace store {
namespace {

using testing::Int32At;
using testing::PutInt32At;
using testing::ReadBytes;
using testing::RunToFatalError;
using testing::WriteBytes;

// 775 is 0x0307, which the header holds low byte first as 07 03.
constexpr int kLength = 775;

// An account record: RecordStatus 0, then a recognisable byte.
std::vector<uint8_t> Account(uint8_t tag) {
  // The tag fills the whole record before the first 4 bytes are zeroed. Those zeros mark a record
  // in use; any other value there makes it a free record.
  std::vector<uint8_t> record(kLength, tag);
  PutInt32At(record, 0, 0);
  return record;
}

int32_t Add(DataFileControl& file, uint8_t tag) {
  // No record has the number -99, so an AddRec that left n unset would fail the caller's
  // comparison.
  int32_t n = -99;
  AddRec(file, n, Account(tag));
  return n;
}

// The first 4 bytes of record n as the file on disk holds them.
int32_t LinkOnDisk(const std::string& path, int32_t n) { return Int32At(ReadBytes(path), static_cast<size_t>(n) * kLength); }

class DataFileTest : public testing::FilesTest {
 protected:
  // The test framework builds a new fixture for each test, so no open control or free list carries
  // over from one test to the next.
  DataFileControl file_;
};

TEST_F(DataFileTest, NewFileIsTheHeaderAlone) {
  MakeFile(file_, "TITHORA.DAT", kLength);
  ASSERT_TRUE(AccessOK);
  // The header is record 0 and is counted, so a file without accounts has a count of 1 and its
  // first account becomes record 1.
  EXPECT_EQ(FileRecordCount(file_), 1);
  CloseFile(file_);
  // The header starts with the free list head, -1 as four FF bytes, then the free count, 0, at
  // byte 4. The record length stands at byte 12.
  std::vector<uint8_t> expected(kLength, 0);
  for (int i = 0; i < 4; ++i) expected[static_cast<size_t>(i)] = 0xFF;
  expected[12] = 0x07;
  expected[13] = 0x03;
  EXPECT_EQ(ReadBytes("TITHORA.DAT"), expected);
}

TEST_F(DataFileTest, FreedRecordsAreReusedLastFreedFirst) {
  MakeFile(file_, "TITHORA.DAT", kLength);
  EXPECT_EQ(Add(file_, 'a'), 1);
  EXPECT_EQ(Add(file_, 'b'), 2);
  EXPECT_EQ(Add(file_, 'c'), 3);
  // Freeing 2 and then 1 gives the chain 1, 2, -1. The next two adds take 1 and 2 from it, and the
  // third, finding the list empty, goes to the end as record 4.
  DeleteRec(file_, 2);
  DeleteRec(file_, 1);
  EXPECT_EQ(file_.FreeListHead, 1);
  EXPECT_EQ(file_.FreeCount, 2);
  // The bytes are read from the disk while the control is still open, so the links must have been
  // written by DeleteRec and not be waiting for the close.
  EXPECT_EQ(LinkOnDisk("TITHORA.DAT", 1), 2);
  EXPECT_EQ(LinkOnDisk("TITHORA.DAT", 2), -1);
  EXPECT_EQ(Add(file_, 'd'), 1);
  EXPECT_EQ(Add(file_, 'e'), 2);
  EXPECT_EQ(Add(file_, 'f'), 4);
  EXPECT_EQ(FileRecordCount(file_), 5);
  std::vector<uint8_t> record(kLength);
  GetRec(file_, 2, record);
  EXPECT_EQ(record, Account('e'));
  CloseFile(file_);
}

TEST_F(DataFileTest, ReopenedFileKeepsRecordsAndFreeList) {
  MakeFile(file_, "TITHORA.DAT", kLength);
  for (uint8_t tag = 'a'; tag <= 'e'; ++tag) Add(file_, tag);
  DeleteRec(file_, 3);
  // An overwrite in place must survive the close like an added record, and must leave the free
  // list alone.
  PutRec(file_, 4, Account('X'));
  CloseFile(file_);

  OpenFile(file_, "TITHORA.DAT", kLength);
  ASSERT_TRUE(AccessOK);
  EXPECT_EQ(FileRecordCount(file_), 6);
  EXPECT_EQ(file_.FreeListHead, 3);
  EXPECT_EQ(file_.FreeCount, 1);
  std::vector<uint8_t> record(kLength);
  GetRec(file_, 4, record);
  EXPECT_EQ(record, Account('X'));
  // The list read back from the header is used first, which gives 3. Once it is empty the file
  // grows, from records 1 to 5, by record 6.
  EXPECT_EQ(Add(file_, 'f'), 3);
  EXPECT_EQ(Add(file_, 'g'), 6);
  CloseFile(file_);
}

// A reader's open takes no write access, so that a read-only copy can be
// read; the records read as through OpenFile.
TEST_F(DataFileTest, AFileOpenedForReadingIsReadOnly) {
  MakeFile(file_, "TITHORA.DAT", kLength);
  for (uint8_t tag = 'a'; tag <= 'c'; ++tag) Add(file_, tag);
  CloseFile(file_);
  std::vector<uint8_t> before = ReadBytes("TITHORA.DAT");

  OpenFileForReading(file_, "TITHORA.DAT", kLength);
  ASSERT_TRUE(AccessOK);
  // F_GETFL returns other status flags as well, so the access mode is masked out before it is
  // compared.
  EXPECT_EQ(::fcntl(file_.Fd, F_GETFL) & O_ACCMODE, O_RDONLY);
  EXPECT_EQ(FileRecordCount(file_), 4);
  std::vector<uint8_t> record(kLength);
  GetRec(file_, 2, record);
  EXPECT_EQ(record, Account('b'));
  CloseFileWithoutWriting(file_);
  // Comparing the whole file shows that neither the reads nor the close wrote anything, the header
  // included.
  EXPECT_EQ(ReadBytes("TITHORA.DAT"), before);
}

TEST_F(DataFileTest, MissingFileIsNoError) {
  OpenFile(file_, "TITHORA.DAT", kLength);
  EXPECT_FALSE(AccessOK);
  // 2 is the DOS code for a file not found. The open reports it through AccessOK and AccessStatus
  // and returns, instead of ending in the fatal error.
  EXPECT_EQ(AccessStatus, 2);
  MakeFile(file_, "NOWHERE/TITHORA.DAT", kLength);
  EXPECT_FALSE(AccessOK);
  EXPECT_NE(AccessStatus, 0);
}

TEST_F(DataFileTest, PutRecBeyondTheEndLeavesNoAccountInTheGap) {
  MakeFile(file_, "TEMPFUND.DBF", kLength);
  PutRec(file_, 1, Account('a'));
  // Record 4 is written while the file ends after record 1, so records 2 and 3 come into being
  // without having been written by the caller.
  PutRec(file_, 4, Account('d'));
  // PutRec does not raise the record count, even when it lengthens the file; the size checked
  // below is that of five records, header included.
  EXPECT_EQ(FileRecordCount(file_), 1);
  CloseFile(file_);
  std::vector<uint8_t> bytes = ReadBytes("TEMPFUND.DBF");
  ASSERT_EQ(bytes.size(), 5u * kLength);
  EXPECT_EQ(Int32At(bytes, 1 * kLength), 0);
  // The gap is filled with -1 in the first 4 bytes. Zeros there would make records 2 and 3 look
  // like accounts.
  EXPECT_EQ(Int32At(bytes, 2 * kLength), -1);
  EXPECT_EQ(Int32At(bytes, 3 * kLength), -1);
  EXPECT_EQ(Int32At(bytes, 4 * kLength), 0);
  EXPECT_EQ(Int32At(bytes, 0), -1) << "the free list stays empty";
}

TEST_F(DataFileTest, DeletingAFreeRecordAgainChangesNothing) {
  MakeFile(file_, "TITHORA.DAT", kLength);
  for (uint8_t tag = 'a'; tag <= 'c'; ++tag) Add(file_, tag);
  DeleteRec(file_, 2);
  // Linking record 2 in a second time would make it point at itself and raise the count to 2. Its
  // link must stay -1, so that the adds below give 2 once and then 4.
  DeleteRec(file_, 2);
  EXPECT_EQ(file_.FreeCount, 1);
  EXPECT_EQ(LinkOnDisk("TITHORA.DAT", 2), -1);
  EXPECT_EQ(Add(file_, 'd'), 2);
  EXPECT_EQ(Add(file_, 'e'), 4);
  CloseFile(file_);
}

// Records read in order come from the read-ahead window, which must show
// every write made meanwhile, to this file or another: copied by GetRec or
// looked at where they are held by ViewRec.
TEST_F(DataFileTest, WalkInRecordOrderSeesWritesMadeDuringIt) {
  // The whole walk is run once with each reader, on a file made anew.
  const std::function<std::vector<uint8_t>(DataFileControl&, int32_t)> readers[] = {
      [](DataFileControl& file, int32_t n) {
        std::vector<uint8_t> record(kLength);
        GetRec(file, n, record);
        return record;
      },
      [](DataFileControl& file, int32_t n) {
        // The span only refers to memory held elsewhere, so the bytes are copied before another
        // call can change them.
        std::span<const uint8_t> held = ViewRec(file, n);
        return std::vector<uint8_t>(held.begin(), held.end());
      },
  };
  for (const auto& read : readers) {
    MakeFile(file_, "TITHORA.DAT", kLength);
    // One empty entry stands for the header, so that an index into expected is a record number.
    std::vector<std::vector<uint8_t>> expected(1);
    for (int i = 1; i <= 300; ++i) {
      // The tag wraps after 255, so record 257 looks like record 1, but neighbouring records still
      // differ and a read that is off by one is noticed.
      Add(file_, static_cast<uint8_t>(i));
      expected.push_back(Account(static_cast<uint8_t>(i)));
    }
    DataFileControl other;
    MakeFile(other, "OTHER.DAT", kLength);
    for (int i = 1; i <= 30; ++i) Add(other, 'o');
    // A freed record is all zeros after its link, and the link is -1 when the list was empty
    // before.
    std::vector<uint8_t> freed(kLength, 0);
    PutInt32At(freed, 0, -1);
    // The count is asked for again on each pass, so the walk also reaches record 301, which is
    // added while it runs.
    for (int32_t n = 1; n < FileRecordCount(file_); ++n) {
      ASSERT_EQ(read(file_, n), expected[static_cast<size_t>(n)]) << "record " << n;
      // The writes go to records ahead of the walk. 60 is freed first and keeps the link -1; 70 is
      // then linked to it and taken again at once, which leaves 60 as the only free record.
      if (n == 10) {
        PutRec(file_, 50, Account('X'));
        expected[50] = Account('X');
        DeleteRec(file_, 60);
        expected[60] = freed;
        DeleteRec(file_, 70);
        EXPECT_EQ(Add(file_, 'Y'), 70);
        expected[70] = Account('Y');
      }
      if (n == 20) {
        // A record number that the window holds for this file.
        EXPECT_EQ(read(other, 25), Account('o'));
      }
      if (n == 30) {
        // The first add takes 60, the last free record, and the second has to append, giving 301.
        EXPECT_EQ(Add(file_, 'Z'), 60);
        expected[60] = Account('Z');
        EXPECT_EQ(Add(file_, 'W'), 301);
        expected.push_back(Account('W'));
      }
    }
    CloseFile(other);
    CloseFile(file_);
  }
}

// Out of record order too, the header included, a view holds what GetRec
// copies, and the record it holds follows the writes to it.
TEST_F(DataFileTest, ViewRecHoldsWhatGetRecReads) {
  MakeFile(file_, "TITHORA.DAT", kLength);
  for (uint8_t tag = 'a'; tag <= 'f'; ++tag) Add(file_, tag);
  std::vector<uint8_t> record(kLength);
  // The numbers jump back and forth so that no two neighbours are read in ascending order, and 0
  // brings in the header.
  for (int32_t n : {4, 2, 0, 3, 6, 1, 5}) {
    GetRec(file_, n, record);
    std::span<const uint8_t> held = ViewRec(file_, n);
    EXPECT_EQ(std::vector<uint8_t>(held.begin(), held.end()), record) << "record " << n;
  }
  // This view is there only to have record 3 held before it is overwritten; the view after PutRec
  // must then show the new bytes.
  ViewRec(file_, 3);
  PutRec(file_, 3, Account('x'));
  std::span<const uint8_t> held = ViewRec(file_, 3);
  EXPECT_EQ(std::vector<uint8_t>(held.begin(), held.end()), Account('x'));
  CloseFile(file_);
}

// A control closed after a walk and opened on another file, or made anew,
// reads that file: nothing the window held of the file before shows.
TEST_F(DataFileTest, AControlOpenedAgainReadsItsNewFile) {
  MakeFile(file_, "OTHER.DAT", kLength);
  for (int i = 1; i <= 20; ++i) Add(file_, 'o');
  CloseFile(file_);
  const std::function<void()> reopenings[] = {
      [this] { OpenFile(file_, "OTHER.DAT", kLength); },
      [this] {
        MakeFile(file_, "TITHORA.DAT", kLength);
        for (int i = 1; i <= 20; ++i) Add(file_, 'n');
      },
  };
  // Each tag belongs to the reopening with the same index: the first opens the file filled with
  // 'o', the second makes one filled with 'n'.
  const uint8_t tags[] = {'o', 'n'};
  for (size_t i = 0; i < std::size(reopenings); ++i) {
    MakeFile(file_, "OLD.DAT", kLength);
    for (int n = 1; n <= 20; ++n) Add(file_, 'x');
    std::vector<uint8_t> record(kLength);
    // Reading in order fills the window with records of OLD.DAT, all tagged 'x', so anything left
    // over would show.
    for (int32_t n = 1; n <= 10; ++n) GetRec(file_, n, record);
    CloseFile(file_);
    reopenings[i]();
    // Record 15 lies past the ten records read before and record 5 among them, so both a fresh
    // position and a repeated one are tried.
    GetRec(file_, 15, record);
    EXPECT_EQ(record, Account(tags[i])) << "reopening " << i;
    std::span<const uint8_t> held = ViewRec(file_, 5);
    EXPECT_EQ(std::vector<uint8_t>(held.begin(), held.end()), Account(tags[i])) << "reopening " << i;
    CloseFile(file_);
  }
}

// A crash between two flushes.  The header on disk follows every change of
// the free list at once, so a control that is never closed leaves a file
// whose free list holds exactly the free records.
class CrashTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    MakeFile(file_, "TITHORA.DAT", kLength);
    for (uint8_t tag = 'a'; tag <= 'e'; ++tag) Add(file_, tag);
    // The flush puts the five accounts and an empty free list on the disk as the state each crash
    // starts from.
    FlushFile(file_);
  }
  // The program is killed: the control is dropped without a close.
  void Abandon() {
    ::close(file_.Fd);
    // A new control forgets what the old one knew, so whatever is opened next can rely on the disk
    // alone.
    file_ = DataFileControl{};
  }
  void ExpectAccounts(DataFileControl& file, const std::vector<std::pair<int32_t, uint8_t>>& accounts) {
    std::vector<uint8_t> record(kLength);
    for (auto [n, tag] : accounts) {
      GetRec(file, n, record);
      EXPECT_EQ(record, Account(tag)) << "record " << n;
    }
  }
};

TEST_F(CrashTest, RecordTakenFromTheListIsNotHandedOutAgain) {
  DeleteRec(file_, 4);
  FlushFile(file_);
  // The disk named 4 as free at the last flush. Were that header still there after the crash, the
  // add below would return 4 and overwrite 'X'; it must return 6.
  EXPECT_EQ(Add(file_, 'X'), 4);
  Abandon();

  DataFileControl after;
  OpenFile(after, "TITHORA.DAT", kLength);
  EXPECT_EQ(Add(after, 'f'), 6);
  ExpectAccounts(after, {{1, 'a'}, {2, 'b'}, {3, 'c'}, {4, 'X'}, {5, 'e'}, {6, 'f'}});
  CloseFile(after);
}

TEST_F(CrashTest, RecordFreedBeforeTheCrashIsReused) {
  // There is no flush after the delete, so record 2 is found again only if DeleteRec itself wrote
  // the header and the link.
  DeleteRec(file_, 2);
  Abandon();

  DataFileControl after;
  OpenFile(after, "TITHORA.DAT", kLength);
  EXPECT_EQ(Add(after, 'f'), 2);
  EXPECT_EQ(Add(after, 'g'), 6);
  CloseFile(after);
}

// Files left by a program that wrote the header only at flush and close:
// the list on disk names records that hold accounts since.
TEST_F(CrashTest, StaleListOnDiskIsGivenUp) {
  struct Case {
    const char* Name;
    int32_t Head;
    std::vector<std::pair<int32_t, int32_t>> Links;  // record, first 4 bytes
  };
  const Case cases[] = {
      {"head holds an account", 4, {}},
      {"second of the chain holds an account", 3, {{3, 4}}},
  };
  Abandon();
  const std::vector<uint8_t> base = ReadBytes("TITHORA.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bytes = base;
    PutInt32At(bytes, 0, c.Head);
    // The free count is set to 2 in both cases, whatever the length of the chain that can be
    // followed.
    PutInt32At(bytes, 4, 2);
    for (auto [n, link] : c.Links) PutInt32At(bytes, static_cast<size_t>(n) * kLength, link);
    WriteBytes("TITHORA.DAT", bytes);

    OpenFile(file_, "TITHORA.DAT", kLength);
    // The list is given up whole: in the second case record 3 is marked free, yet it is not handed
    // out, and both adds append.
    EXPECT_EQ(Add(file_, 'f'), 6);
    EXPECT_EQ(Add(file_, 'g'), 7);
    // Record 3 is left out because the second case has overwritten its first 4 bytes.
    ExpectAccounts(file_, {{1, 'a'}, {2, 'b'}, {4, 'd'}, {5, 'e'}});
    std::vector<uint8_t> header = ReadBytes("TITHORA.DAT");
    // The file is still open here, so the emptied list has already reached the disk.
    EXPECT_EQ(Int32At(header, 0), -1);
    EXPECT_EQ(Int32At(header, 4), 0);
    CloseFile(file_);
  }
}

TEST_F(DataFileTest, DamagedFilesEndInTheFatalError) {
  MakeFile(file_, "TITHORA.DAT", kLength);
  for (uint8_t tag = 'a'; tag <= 'd'; ++tag) Add(file_, tag);
  CloseFile(file_);
  const std::vector<uint8_t> sound = ReadBytes("TITHORA.DAT");

  struct Case {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Damage;
    std::function<void()> Use;
    const char* Expected;
  };
  // Declared before the cases because one of them captures it by reference and fills it later.
  std::vector<uint8_t> record(kLength);
  const Case cases[] = {
      {"free list in a loop",
       [](std::vector<uint8_t>& b) {
         // The head is 2, which links to 3, which links back to 2. The error names record 2.
         PutInt32At(b, 0, 2);
         PutInt32At(b, 2 * kLength, 3);
         PutInt32At(b, 3 * kLength, 2);
       },
       [this] { Add(file_, 'x'); }, "Record: 2\n"},
      {"free list head outside the file", [](std::vector<uint8_t>& b) { PutInt32At(b, 0, 9); },
       [this] { Add(file_, 'x'); }, "Record: 9\n"},
      {"free list head at the header", [](std::vector<uint8_t>& b) { PutInt32At(b, 0, 0); },
       [this] { Add(file_, 'x'); }, "Record: 0\n"},
      {"free record linked outside the file",
       [](std::vector<uint8_t>& b) {
         PutInt32At(b, 0, 2);
         // The head itself is good here; the error names the link found in it, 70000, and not
         // record 2.
         PutInt32At(b, 2 * kLength, 70000);
       },
       [this] { Add(file_, 'x'); }, "Record: 70000\n"},
      {"file cut short", [](std::vector<uint8_t>& b) { b.resize(4 * kLength + 100); },
       [this, &record] { GetRec(file_, 4, record); }, "Record: 4\n"},
      {"file cut short, its last record viewed", [](std::vector<uint8_t>& b) { b.resize(4 * kLength + 100); },
       [this] { ViewRec(file_, 4); }, "Record: 4\n"},
      {"file cut short, viewed in record order", [](std::vector<uint8_t>& b) { b.resize(4 * kLength + 100); },
       [this] {
         // The file has 3200 bytes and record 4 starts at 3100, so records 1 to 3 are whole and
         // only the last view fails.
         for (int32_t n = 1; n <= 4; ++n) ViewRec(file_, n);
       },
       "Record: 4\n"},
      {"record beyond the end viewed", [](std::vector<uint8_t>&) {}, [this] { ViewRec(file_, 9); }, "Record: 9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case damages its own copy, so that the damage does not add up.
    std::vector<uint8_t> bytes = sound;
    c.Damage(bytes);
    WriteBytes("TITHORA.DAT", bytes);
    OpenFile(file_, "TITHORA.DAT", kLength);
    // Opening succeeds in spite of the damage, which comes to light only when the file is used.
    ASSERT_TRUE(AccessOK);
    std::string report;
    EXPECT_EQ(RunToFatalError(c.Use, report), 0);
    EXPECT_NE(report.find("Error 100: Disk read error\n"), std::string::npos) << report;
    EXPECT_NE(report.find("File: TITHORA.DAT\n"), std::string::npos) << report;
    // The error number and the file name are the same in all cases; the record number tells them
    // apart.
    EXPECT_NE(report.find(c.Expected), std::string::npos) << report;
    ::close(file_.Fd);
    // The control is replaced without CloseFile, so nothing it holds after the fatal error is
    // carried into the next case.
    file_ = DataFileControl{};
  }
}

}  // namespace
}  // namespace store
