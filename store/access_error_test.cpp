// Tests of the fatal error of the indexed-file layer: its report, its window
// and the operation names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/exit.h"
#include "host/headless.h"
#include "store/indexed_files.h"
#include "store/store_test_support.h"

namespace store {
namespace {

using testing::CheckIndexFile;
using testing::ReadBytes;
using testing::RunToFatalError;
using testing::WriteBytes;

// Drives the indexed-file layer into its fatal errors and checks what the user is told of them. A
// test hands the failing call to RunToFatalError, then compares the report text it gives back and,
// on the headless screen, the error window. The later fixture adds an exit procedure, which shares
// its two open files, a run counter and a switch with the tests through globals. Tests that arm a
// disk fault, replace the allocator or spoil a handle put things right again before they go on,
// since that state outlives the failed call.
class AccessErrorTest : public testing::FilesTest {
 protected:
  std::vector<uint8_t> record_ = std::vector<uint8_t>(775, 0);
};

TEST_F(AccessErrorTest, ReadBeyondTheEndIsReportedAndShown) {
  // A fixed clock lets the whole report be compared exactly. The time and date have no leading
  // zeros: 9:05:07 on 4 March gives "9:5:7 3/4/2026".
  host::headless::SetClock({2026, 3, 4, 9, 5, 7, 0});
  DataFileControl file;
  MakeFile(file, "TITHORA.DAT", 775);
  std::string report;
  // The file has just been made, so there is no record 5 to read.
  EXPECT_EQ(RunToFatalError([&] { GetRec(file, 5, record_); }, report), 0);
  EXPECT_EQ(report,
            "Turbo Access Fatal Error generated at  9:5:7 3/4/2026\n"
            "\n"
            "Error 100: Disk read error\n"
            "\n"
            "File: TITHORA.DAT\n"
            "Record: 5\n"
            "\n"
            "Error occured in procedure/function GetRec\n");
  EXPECT_EQ(AccessStatus, 100);
  EXPECT_GE(host::headless::BellCount(), 1);
  EXPECT_GE(host::headless::ElapsedMilliseconds(), 200);
  // The top edge is 1 + 24 + 20 + 25 + 1 = 71 characters, so a window starting at column 5 ends at
  // column 75.
  EXPECT_EQ(host::headless::TextAt(5, 18, 71),
            "\xC9" + std::string(24, '\xCD') + " Turbo Access Error " + std::string(25, '\xCD') + "\xBB");
  EXPECT_EQ(host::headless::TextAt(6, 20, 22), "  100: Disk read error");
  // The line is centred in the 69 columns between the borders, 6 to 74: 36 characters leave 33,
  // and half of that, rounded down, puts the start at 6 + 16 = 22.
  EXPECT_EQ(host::headless::TextAt(22, 22, 36), "See TACCESS.ERR for more information");
  EXPECT_EQ(host::headless::TextAt(5, 23, 1), "\xC8");
  EXPECT_EQ(host::headless::AttributeAt(40, 21), 0x0F);
  // The row under the bottom border, row 23, must stay blank.
  EXPECT_EQ(host::headless::RowText(24), std::string(80, ' '));
  ::close(file.Fd);
}

TEST_F(AccessErrorTest, ReportThatCannotBeWrittenIsSaidSo) {
  // A directory of that name makes opening the report for writing fail whatever the user's rights
  // are.
  std::filesystem::create_directory("TACCESS.ERR");
  DataFileControl file;
  std::string report;
  RunToFatalError([&] { GetRec(file, 1, record_); }, report);
  // Centred like the other text: 39 characters leave 30 of the 69 columns, so it starts at 6 + 15
  // = 21.
  EXPECT_EQ(host::headless::TextAt(21, 22, 39), "Could not create error file TACCESS.ERR");
}

TEST_F(AccessErrorTest, FileAndKeyLengthErrors) {
  DataFileControl data;
  MakeFile(data, "TITHORA.DAT", 775);
  CloseFile(data);
  IndexControl numbers;
  MakeIndex(numbers, "TITHORA.NBR", 4, false);
  CloseIndex(numbers);
  std::vector<uint8_t> bytes = ReadBytes("TITHORA.DAT");
  // 700 bytes are less than the one header record of 775.
  bytes.resize(700);
  WriteBytes("SHORT.DAT", bytes);
  bytes = ReadBytes("TITHORA.NBR");
  bytes.resize(20);
  WriteBytes("SHORT.NBR", bytes);
  WriteBytes("EMPTY.NBR", {});

  struct Case {
    std::function<void()> Call;
    std::string Error;
    std::string Operation;
  };
  DataFileControl file;
  IndexControl index;
  // The cases share file and index and run in this order. The last two expect "File not open", so
  // they need both controls closed, which the loop checks after each case.
  const Case cases[] = {
      {[&] { MakeFile(file, "NEW.DAT", 776); }, "1000: Record size is greater than MaxDataRecSize", "MakeFile"},
      {[&] { OpenFile(file, "TITHORA.DAT", 13); }, "1001: Record size is too small", "OpenFile"},
      {[&] { MakeIndex(index, "NEW.NAM", 16, true); }, "1002: Key length is greater than MaxKeyLen", "MakeIndex"},
      {[&] { OpenFile(file, "TITHORA.DAT", 774); }, "1003: Data File created with different record size", "OpenFile"},
      {[&] { OpenIndex(index, "TITHORA.NBR", 15, true); }, "1004: Index File created with different key or page size",
       "OpenIndex"},
      {[&] { DeleteRec(file, 1); }, "103: File not open", "DeleteRec"},
      {[&] { FlushIndex(index); }, "103: File not open", "FlushIndex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Error);
    std::string report;
    EXPECT_EQ(RunToFatalError(c.Call, report), 0);
    // The line breaks on both sides make the whole line match, not just a part of it.
    EXPECT_NE(report.find("\nError " + c.Error + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Record: 0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Error occured in procedure/function " + c.Operation + "\n"), std::string::npos) << report;
    // The failing procedure was called directly, so no outer call is named.
    EXPECT_EQ(report.find("As a result"), std::string::npos) << report;
    EXPECT_EQ(host::headless::TextAt(8, 20, static_cast<int>(c.Error.size())), c.Error);
    EXPECT_EQ(file.Fd, -1) << "a refused file is left closed";
    EXPECT_EQ(index.File.Fd, -1) << "a refused file is left closed";
  }

  // A file shorter than its header record is none of the layer's: it does
  // not open, with the disk read error as its status, for the caller to
  // name as damage.
  const std::function<void()> shortOpens[] = {[&] { OpenFile(file, "SHORT.DAT", 775); },
                                              [&] { OpenIndex(index, "SHORT.NBR", 4, false); },
                                              [&] { OpenIndex(index, "EMPTY.NBR", 4, false); }};
  // These opens return to the caller instead of ending the program, so they run without
  // RunToFatalError.
  for (const auto& open : shortOpens) {
    open();
    EXPECT_FALSE(AccessOK);
    EXPECT_EQ(AccessStatus, 100);
    EXPECT_EQ(file.Fd, -1);
    EXPECT_EQ(index.File.Fd, -1);
  }
}

// A disk error (EIO) of a write or a commit is the layer's disk write
// error on the file concerned, never "File access denied".
TEST_F(AccessErrorTest, ADiskErrorIsTheDiskWriteErrorOfTheFileNamed) {
  const std::vector<uint8_t> record(775, 0);
  const std::function<void(DataFileControl&)> calls[] = {
      [&](DataFileControl& file) { PutRec(file, 1, record); },
      [&](DataFileControl& file) { FlushFile(file); },
  };
  for (const auto& call : calls) {
    DataFileControl file;
    MakeFile(file, "TITHORA.DAT", 775);
    std::string report;
    // Armed only after MakeFile, so that the fault meets the call under test and not the making of
    // the file.
    testing::ArmDiskCallFault(1, testing::DiskCallFault::Fail, EIO);
    RunToFatalError([&] { call(file); }, report);
    // Disarmed before the close below and before the next round makes its file.
    testing::ArmDiskCallFault(0, testing::DiskCallFault::None);
    EXPECT_NE(report.find("\nError 101: Disk write error\n"), std::string::npos) << report;
    EXPECT_NE(report.find("File: TITHORA.DAT\n"), std::string::npos) << report;
    if (file.Fd >= 0) CloseFileWithoutWriting(file);
  }
}

// Writes fail once the file's handle only reads.
void BreakWrites(DataFileControl& file) {
  // dup2 puts this handle under the same descriptor number, so the layer keeps using file.Fd
  // without noticing, and its next write fails with EBADF.
  int readOnly = ::open(std::filesystem::absolute("TITHORA.NAM").c_str(), O_RDONLY);
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_GE(readOnly, 0);
  ::dup2(readOnly, file.Fd);
  ::close(readOnly);
}

TEST_F(AccessErrorTest, OperationTheProgramCalledIsNamedTwoLevelsUp) {
  struct Case {
    std::function<void(IndexControl&)> Call;
    std::string Expected;
  };
  // The report names the procedure that failed, PutRec, and on a second line the call that led to
  // it, as for EraseIndexFile.
  const Case cases[] = {
      {[](IndexControl& index) { FlushIndex(index); },
       "Error occured in procedure/function PutRec\n"},
      {[](IndexControl& index) { EraseIndexFile(index); },
       "Error occured in procedure/function PutRec\nAs a result from a call to EraseIndexFile\n"},
  };
  for (const Case& c : cases) {
    IndexControl names;
    MakeIndex(names, "TITHORA.NAM", 15, true);
    std::string key = "SMITH";
    AddKey(names, 1, key);
    // Must come after AddKey: the key's page is then still to be written, and writing it as record
    // 1 is what fails.
    BreakWrites(names.File);
    std::string report;
    RunToFatalError([&] { c.Call(names); }, report);
    EXPECT_NE(report.find("Error 6: Invalid file handle\n\nFile: TITHORA.NAM\nRecord: 1\n\n" + c.Expected),
              std::string::npos)
        << report;
    ::close(names.File.Fd);
    // Starts the layer afresh after the failed write, before the next case makes the same file
    // again.
    StartAccessLayer();
  }
}

TEST_F(AccessErrorTest, PageCacheThatCannotBeHadIsError1005) {
  void* (*original)(size_t) = AllocateWorkingSet;
  AllocateWorkingSet = [](size_t) -> void* { return nullptr; };
  std::string report;
  EXPECT_EQ(RunToFatalError([] { StartAccessLayer(); }, report), 0);
  // The allocator goes back before the restart; otherwise this second start would fail too,
  // outside RunToFatalError.
  AllocateWorkingSet = original;
  StartAccessLayer();
  // The error concerns no file, so the File and Record lines are left out and the blank lines
  // around them meet.
  EXPECT_NE(report.find("\n\nError 1005: Not enough memory for page stack\n\n\n"
                        "Error occured in procedure/function StartAccessLayer\n"),
            std::string::npos)
      << report;
}

// The exit procedure of the program closes the account files, as the one
// of TITHORA does.
DataFileControl exitData;
IndexControl exitNames;
// Shows that the procedure runs once, even when it meets a fatal error itself.
int exitRuns = 0;
bool exitReadsBeyondTheEnd = false;

// The index is closed before the read that may fail. That read ends the program, so the data
// file's close is then not reached, but the 500 keys are already in the file.
void CloseFilesAtExit(int) {
  ++exitRuns;
  if (exitNames.File.Fd >= 0) CloseIndex(exitNames);
  std::vector<uint8_t> record(775);
  if (exitReadsBeyondTheEnd) GetRec(exitData, 9, record);
  if (exitData.Fd >= 0) CloseFile(exitData);
}

class ExitProcedureTest : public AccessErrorTest {
 protected:
  void SetUp() override {
    AccessErrorTest::SetUp();
    // The counter is a global and would carry over from the test before.
    exitRuns = 0;
    MakeFile(exitData, "TITHORA.DAT", 775);
    MakeIndex(exitNames, "TITHORA.NAM", 15, true);
    for (int i = 1; i <= 500; ++i) {
      std::string key = "NAME" + std::to_string(i);
      AddKey(exitNames, i, key);
    }
    host::SetExitProcedure(CloseFilesAtExit);
  }
  // The procedure is removed first, so that nothing after it can run it again. A data file left
  // open by a failed read in the procedure is closed by its bare handle, and both controls are
  // reset for the next test.
  void TearDown() override {
    host::SetExitProcedure(nullptr);
    exitReadsBeyondTheEnd = false;
    if (exitData.Fd >= 0) ::close(exitData.Fd);
    exitData = DataFileControl{};
    exitNames = IndexControl{};
    AccessErrorTest::TearDown();
  }
};

TEST_F(ExitProcedureTest, FilesAreClosedAfterAFatalError) {
  std::string report;
  RunToFatalError([this] { GetRec(exitData, 5, record_); }, report);
  EXPECT_EQ(exitRuns, 1);
  EXPECT_EQ(CheckIndexFile("TITHORA.NAM", 15, true).size(), 500u);
}

// The read of record 9 in the exit procedure fails while the error on record 5 is ending the
// program. It must neither run the procedure again nor replace the first report.
TEST_F(ExitProcedureTest, FatalErrorWhileClosingAfterOneEndsTheProgram) {
  exitReadsBeyondTheEnd = true;
  std::string report;
  EXPECT_EQ(RunToFatalError([this] { GetRec(exitData, 5, record_); }, report), 0);
  EXPECT_EQ(exitRuns, 1);
  EXPECT_NE(report.find("Record: 5\n"), std::string::npos) << "the first report stays: " << report;
  EXPECT_EQ(CheckIndexFile("TITHORA.NAM", 15, true).size(), 500u);
}

// Here no error came before, so the failed read of record 9 is the first one and gets the report.
TEST_F(ExitProcedureTest, FatalErrorWhileClosingAtANormalEndIsReported) {
  exitReadsBeyondTheEnd = true;
  std::string report;
  EXPECT_EQ(RunToFatalError([] { host::Halt(0); }, report), 0);
  EXPECT_EQ(exitRuns, 1);
  EXPECT_NE(report.find("Record: 9\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace store
