// The log-on check of the account files on the headless machine: the
// data-path question and a data directory that another copy holds.
#include "store/screens/logon_check.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/headless.h"
#include "host/keys.h"
#include "kit/window.h"
#include "shell/config.h"
#include "shell/session.h"
#include "shell/color_scheme.h"
#include "store/account_files.h"
#include "store/index_step_check.h"
#include "store/indexed_files.h"
#include "store/store_test_support.h"

namespace store::testing {
namespace {

class LogOnCheckTest : public FilesTest {
 protected:
  // Empty account files in DATA/ of the test's directory.
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_EQ(::mkdir("DATA", 0755), 0);
    ASSERT_TRUE(MakeEmptyAccountFiles("DATA/"));
    shell::IsSupervisor = false;
  }
  void TearDown() override {
    CloseAccountFiles();
    shell::DataPath.clear();
    FilesTest::TearDown();
  }
};

bool SnapshotShows(int snapshot, std::string_view text) {
  for (int row = 1; row <= 25; ++row)
    if (host::headless::SnapshotTextAt(snapshot, 1, row, 80).find(text) != std::string::npos) return true;
  return false;
}

// The check, answered N at the data path question: the program ends.
void ExpectTheProgramEndsAtTheDataPathQuestion() {
  try {
    CheckAccountFiles();
    ADD_FAILURE() << "the log-on went on";
  } catch (const host::headless::ProgramEnded& end) {
    EXPECT_EQ(end.ExitCode, 253);
  }
}

TEST_F(LogOnCheckTest, EscOrTheRightButtonAtTheDataFilesQuestionKeepsYesAndOpensTheDataPathScreen) {
  for (int key : {int(host::KeyEsc), int(host::KeyRightButton)}) {
    shell::DataPath = "NOWHERE\\";
    host::headless::Type(key);
    host::headless::TypeSnapshot();  // the data-path screen
    host::headless::Type(host::KeyAltD);
    host::headless::TypeText("data");
    host::headless::Type(host::KeyEnter);
    EXPECT_TRUE(CheckAccountFiles()) << key;
    EXPECT_EQ(shell::DataPath, "DATA\\");
    EXPECT_TRUE(DataFileOpen && NameIndexOpen && NumberIndexOpen);
    EXPECT_EQ(kit::WindowDepth(), 0);
    ASSERT_EQ(host::headless::SnapshotCount(), 1);
    EXPECT_EQ(host::headless::SnapshotTextAt(0, 16, 7, 8), "NOWHERE\\") << "the data-path screen, after " << key;
    CloseAccountFiles();
    host::headless::Reset();
  }
}

// While another copy holds the lock of the data file, the check opens
// nothing for good and writes nothing: the files keep their bytes and
// their modification time.
TEST_F(LogOnCheckTest, ARefusedCopyWritesNoByteOfTheAccountFiles) {
  shell::DataPath = "DATA\\";
  const std::string names[] = {"DATA/TITHORA.DAT", "DATA/TITHORA.NAM", "DATA/TITHORA.NBR"};
  int other = ::open(names[0].c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  std::vector<uint8_t> bytes[3];
  for (int i = 0; i < 3; ++i) {
    SetFileTimeAsRead(names[i], 1000000000);
    bytes[i] = ReadBytes(names[i]);
  }

  host::headless::Type(host::KeyEnter);  // the error box
  EXPECT_FALSE(CheckAccountFiles());
  EXPECT_FALSE(DataFileOpen || NameIndexOpen || NumberIndexOpen);
  EXPECT_EQ(host::headless::BellCount(), 1);
  for (int i = 0; i < 3; ++i) {
    struct stat status {};
    ASSERT_EQ(::stat(names[i].c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1000000000) << names[i] << " was written";
    EXPECT_EQ(ReadBytes(names[i]), bytes[i]) << names[i];
  }
  ::close(other);
}

// The data directory made read-only for this process, its files still
// writable: its write permission taken away, and, for root (whom
// permissions do not stop), the process turned into the user nobody, to
// whom the test's directory and files are opened.  False when it cannot
// be done.
bool MakeReadOnlyHere(const std::string& directory) {
  if (::geteuid() != 0) return ::chmod(directory.c_str(), 0500) == 0;
  if (::chmod(".", 0755) != 0 || ::chmod(directory.c_str(), 0555) != 0) return false;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (::chmod(entry.path().c_str(), 0666) != 0) return false;
  constexpr uid_t kNobody = 65534;
  return ::setresgid(kNobody, kNobody, kNobody) == 0 && ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// A data directory that cannot be written is said at log-on, at either
// level; the files open for looking, and the session is read-only.
TEST_F(LogOnCheckTest, ADataDirectoryThatCannotBeWrittenIsSaidAndTheSessionOnlyLooks) {
  const bool made = RunInChildKilledAfter(
      [] {
        if (!MakeReadOnlyHere("DATA")) {
          WriteBytes("NO-READ-ONLY", {});
          return;
        }
        shell::DataPath = "DATA\\";
        for (bool supervisor : {false, true}) {
          shell::IsSupervisor = supervisor;
          DataDirectoryReadOnly = false;
          host::headless::Reset();
          host::headless::TypeSnapshot();
          host::headless::Type(' ');
          if (!CheckAccountFiles() || !DataDirectoryReadOnly || !(DataFileOpen && NameIndexOpen && NumberIndexOpen))
            throw std::runtime_error("not a read-only session");
          if (host::headless::SnapshotTextAt(0, 12, 10, 37) != "The data directory cannot be written:")
            throw std::runtime_error("not said");
          CloseAccountFiles();
        }
      },
      -1);
  ::chmod("DATA", 0755);
  if (std::filesystem::exists("NO-READ-ONLY")) GTEST_SKIP() << "no way to make a directory read-only here";
  EXPECT_TRUE(made);
  EXPECT_FALSE(DataDirectoryReadOnly) << "the parent's session";
}

// What stands in the place of an account file: a symbolic link to a file
// elsewhere (another user's, say), a named pipe, a directory, an empty
// file.  At either level the log-on names it in its question, and what a
// link names keeps its bytes and its mode.
TEST_F(LogOnCheckTest, AHostileObjectInThePlaceOfAnAccountFileIsNamedAndNeverWrittenThrough) {
  enum class Kind { Link, Pipe, Directory, Empty };
  struct Case {
    const char* Name;
    Kind Object;
    bool Supervisor;
    const char* Said;  // the question's beginning; empty: the index warning follows the box
  };
  const Case cases[] = {
      {"TITHORA.DAT", Kind::Link, false, "TITHORA.DAT IS A LINK"},
      {"TITHORA.DAT", Kind::Link, true, "TITHORA.DAT IS A LINK"},
      {"TITHORA.NAM", Kind::Link, false, "TITHORA.NAM IS A LINK"},
      {"TITHORA.NBR", Kind::Link, true, ""},
      {"TITHORA.DAT", Kind::Pipe, true, "TITHORA.DAT IS A PIPE"},
      {"TITHORA.DAT", Kind::Directory, false, "TITHORA.DAT IS A DIRECTORY"},
      {"TITHORA.DAT", Kind::Empty, true, "TITHORA.DAT IS EMPTY"},
  };
  shell::DataPath = "DATA\\";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Supervisor ? " at the supervisor's log-on" : " at a user's log-on"));
    ASSERT_TRUE(MakeEmptyAccountFiles("DATA/"));
    const std::string path = std::string("DATA/") + c.Name;
    std::filesystem::rename(path, "ELSEWHERE");
    ::chmod("ELSEWHERE", 0644);
    const std::vector<uint8_t> target = ReadBytes("ELSEWHERE");
    switch (c.Object) {
      case Kind::Link: std::filesystem::create_symlink(directory_ / "ELSEWHERE", path); break;
      case Kind::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
      case Kind::Directory: std::filesystem::create_directory(path); break;
      case Kind::Empty: WriteBytes(path, {}); break;
    }
    shell::IsSupervisor = c.Supervisor;
    host::headless::Reset();
    host::headless::TypeSnapshot();
    if (std::string(c.Said).empty()) {
      // The box, then the index warning.
      host::headless::Type({' ', ' '});
      host::headless::TypeSnapshot();
      host::headless::Type(' ');
      EXPECT_TRUE(CheckAccountFiles());
      ASSERT_EQ(host::headless::SnapshotCount(), 2);
      EXPECT_TRUE(SnapshotShows(0, std::string(c.Name) + " IS A LINK"));
      EXPECT_TRUE(SnapshotShows(1, "Index files missing or corrupted."));
      EXPECT_FALSE(NumberIndexOpen);
      CloseAccountFiles();
    } else {
      host::headless::Type('N');
      ExpectTheProgramEndsAtTheDataPathQuestion();
      ASSERT_EQ(host::headless::SnapshotCount(), 1);
      EXPECT_TRUE(SnapshotShows(0, std::string(c.Said) + " - Reset File Path (Y/N)? "));
    }
    EXPECT_EQ(ReadBytes("ELSEWHERE"), target);
    struct stat status {};
    ASSERT_EQ(::stat("ELSEWHERE", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    std::filesystem::remove_all(path);
    std::filesystem::remove("ELSEWHERE");
  }
}

// Account files that can be read but not written open for looking, at
// either level: the session is read-only, and closing writes nothing.
TEST_F(LogOnCheckTest, ReadOnlyAccountFilesOpenForLookingNeverAsNotFound) {
  const bool made = RunInChildKilledAfter(
      [] {
        for (const char* name : {"DATA/TITHORA.DAT", "DATA/TITHORA.NAM", "DATA/TITHORA.NBR"})
          if (::chmod(name, 0444) != 0) throw std::runtime_error("chmod");
        if (::geteuid() == 0) {
          constexpr uid_t kNobody = 65534;
          if (::chmod(".", 0755) != 0 || ::chmod("DATA", 0755) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
              ::setresuid(kNobody, kNobody, kNobody) != 0)
            throw std::runtime_error("not nobody");
        }
        const std::vector<uint8_t> data = ReadBytes("DATA/TITHORA.DAT");
        shell::DataPath = "DATA\\";
        for (bool supervisor : {false, true}) {
          shell::IsSupervisor = supervisor;
          host::headless::Reset();
          host::headless::TypeSnapshot();
          host::headless::Type(' ');
          if (!CheckAccountFiles() || !DataDirectoryReadOnly || !AccountFilesWriteProtected ||
              !(DataFileOpen && NameIndexOpen && NumberIndexOpen))
            throw std::runtime_error("not a read-only session");
          if (host::headless::SnapshotTextAt(0, 12, 10, 46) != "TITHORA.DAT IS READ-ONLY: the account files of")
            throw std::runtime_error("not said: " + host::headless::SnapshotTextAt(0, 1, 10, 80));
          CloseAccountFiles();
          if (ReadBytes("DATA/TITHORA.DAT") != data) throw std::runtime_error("written");
        }
      },
      -1);
  EXPECT_TRUE(made);
}

// What the records of a data file on disk are: accounts, free records the
// chain from the header reaches (the chain sound: inside the file, no
// loop, as long as its count), and the others.
struct RecordCensus {
  int64_t Accounts = 0;
  int64_t Listed = 0;
  int64_t Others = 0;
  bool ChainSound = true;
  std::vector<std::string> EnvelopeNumbers;
};

RecordCensus CountRecords(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  const int32_t records = static_cast<int32_t>(bytes.size() / kAccountRecordLength);
  std::vector<bool> listed(static_cast<size_t>(records), false);
  RecordCensus census;
  int64_t length = 0;
  for (int32_t n = Int32At(bytes, 0); n != -1; n = Int32At(bytes, static_cast<size_t>(n) * kAccountRecordLength)) {
    if (n < 1 || n >= records || listed[static_cast<size_t>(n)] ||
        Int32At(bytes, static_cast<size_t>(n) * kAccountRecordLength) == 0) {
      census.ChainSound = false;
      break;
    }
    listed[static_cast<size_t>(n)] = true;
    ++length;
  }
  census.ChainSound = census.ChainSound && length == Int32At(bytes, 4);
  for (int32_t r = 1; r < records; ++r) {
    const size_t at = static_cast<size_t>(r) * kAccountRecordLength;
    if (Int32At(bytes, at) == 0) {
      ++census.Accounts;
      census.EnvelopeNumbers.push_back(CountedTextAt(bytes, at + 4));
    } else if (listed[static_cast<size_t>(r)]) {
      ++census.Listed;
    } else {
      ++census.Others;
    }
  }
  std::sort(census.EnvelopeNumbers.begin(), census.EnvelopeNumbers.end());
  return census;
}

class RecordsAccountedTest : public LogOnCheckTest {
 protected:
  void SetUp() override {
    LogOnCheckTest::SetUp();
    shell::ChooseColorScheme();
    shell::DataPath = "DATA\\";
    ASSERT_TRUE(OpenAccountFilesIn("DATA/"));
    for (const auto& [number, name] : {std::pair{"1", "Ash"}, {"2", "Birch"}, {"3", "Cedar"}}) AddAccount(number, name);
    CloseAccountFilesIn();
  }

  static void AddAccount(const std::string& number, const std::string& name) {
    int32_t r = 0;
    AddRec(AccountDataFile, r, AccountBytes(number, name));
    std::string nameKey = MakeKey(name, kNameKeyKind), numberKey = MakeKey(number, kNumberKeyKind);
    AddKey(NameIndex, r, nameKey);
    AddKey(NumberIndex, r, numberKey);
  }

  // The log-on check of a supervisor, each notice answered with a key;
  // snapshot 0 is the first notice.
  static void SupervisorLogOn() {
    shell::IsSupervisor = true;
    host::headless::Reset();
    shell::ChooseColorScheme();
    host::headless::TypeSnapshot();
    for (int i = 0; i < 8; ++i) host::headless::Type(' ');
    EXPECT_TRUE(CheckAccountFiles());
    EXPECT_TRUE(DataFileOpen && NameIndexOpen && NumberIndexOpen);
    CloseAccountFiles();
  }

  static bool IndexesInStep() {
    int data = ::open("DATA/TITHORA.DAT", O_RDONLY), names = ::open("DATA/TITHORA.NAM", O_RDONLY),
        numbers = ::open("DATA/TITHORA.NBR", O_RDONLY);
    const bool inStep = CheckAccountFilesStep(data, names, numbers).IndexesInStep();
    for (int fd : {data, names, numbers}) ::close(fd);
    return inStep;
  }
};

// A delete, and an add that takes the freed record, killed at each call
// that changes the disk: the next log-on leaves every record an account or
// on the free list, keeps the accounts not deleted and puts the indexes in
// step.  A kill between the record and the header of the delete leaves a
// free record off the list, which the log-on puts back and says so.
TEST_F(RecordsAccountedTest, ADeleteKilledAtEachOfItsWritesLeavesEveryRecordAccountedForAfterTheLogOn) {
  const std::vector<uint8_t> files[] = {ReadBytes("DATA/TITHORA.DAT"), ReadBytes("DATA/TITHORA.NAM"),
                                        ReadBytes("DATA/TITHORA.NBR")};
  auto deleteThenAdd = [] {
    OpenAccountFiles("DATA\\");
    if (!DataFileOpen || !NameIndexOpen || !NumberIndexOpen) throw std::runtime_error("not open");
    int32_t record = 2;
    std::string number = MakeKey("2", kNumberKeyKind), name = MakeKey("Birch", kNameKeyKind);
    DeleteKey(NumberIndex, record, number);
    record = 2;
    DeleteKey(NameIndex, record, name);
    DeleteRec(AccountDataFile, 2);
    AddAccount("4", "Dogwood");
    FlushAccountFiles();
    CloseAccountFiles();
  };
  bool mendSaid = false;
  long kills = 0;
  for (long nth = 1;; ++nth) {
    SCOPED_TRACE("killed at disk call " + std::to_string(nth));
    WriteBytes("DATA/TITHORA.DAT", files[0]);
    WriteBytes("DATA/TITHORA.NAM", files[1]);
    WriteBytes("DATA/TITHORA.NBR", files[2]);
    std::filesystem::remove("DATA/TITHORA.CHG");
    const bool finished = RunInChildKilledAfter(
        [&] {
          ArmDiskCallFault(nth, DiskCallFault::Kill);
          deleteThenAdd();
          ArmDiskCallFault(0, DiskCallFault::None);
        },
        -1);
    SupervisorLogOn();
    if (host::headless::SnapshotCount() > 0 && SnapshotShows(0, "back on that list.")) mendSaid = true;
    const RecordCensus census = CountRecords("DATA/TITHORA.DAT");
    EXPECT_TRUE(census.ChainSound);
    EXPECT_EQ(census.Others, 0) << "records neither accounts nor free";
    EXPECT_TRUE(census.EnvelopeNumbers == std::vector<std::string>({"1", "2", "3"}) ||
                census.EnvelopeNumbers == std::vector<std::string>({"1", "3"}) ||
                census.EnvelopeNumbers == std::vector<std::string>({"1", "3", "4"}))
        << ::testing::PrintToString(census.EnvelopeNumbers);
    EXPECT_TRUE(IndexesInStep());
    if (finished) {
      EXPECT_EQ(census.EnvelopeNumbers, std::vector<std::string>({"1", "3", "4"}));
      break;
    }
    ++kills;
    ASSERT_LT(nth, 200) << "the delete never finished";
  }
  EXPECT_GE(kills, 3);
  EXPECT_TRUE(mendSaid) << "no kill left a record off the free list";
}

// A record whose status is neither an account's nor a free record's link
// is damage named by its number: a user is sent to the supervisor with
// nothing changed; at a supervisor's log-on it becomes a free record and
// the indexes are rebuilt without it.
TEST_F(RecordsAccountedTest, ARecordOfDamagedStatusIsNamedByItsNumber) {
  std::vector<uint8_t> data = ReadBytes("DATA/TITHORA.DAT");
  PutInt32At(data, 2 * kAccountRecordLength, 12345);
  WriteBytes("DATA/TITHORA.DAT", data);

  shell::IsSupervisor = false;
  host::headless::TypeSnapshot();
  host::headless::Type(' ');
  EXPECT_FALSE(CheckAccountFiles());
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  EXPECT_TRUE(SnapshotShows(0, "DATA FILE DAMAGED"));
  EXPECT_TRUE(SnapshotShows(0, "1 record of TITHORA.DAT is damaged, neither"));
  EXPECT_TRUE(SnapshotShows(0, "an account nor free: record 2."));
  EXPECT_TRUE(SnapshotShows(0, "Call the supervisor: nothing has been changed."));
  EXPECT_EQ(ReadBytes("DATA/TITHORA.DAT"), data);

  SupervisorLogOn();
  EXPECT_TRUE(SnapshotShows(0, "an account nor free: record 2."));
  EXPECT_TRUE(SnapshotShows(0, "The damaged records are made free records, and"));
  const RecordCensus census = CountRecords("DATA/TITHORA.DAT");
  EXPECT_TRUE(census.ChainSound);
  EXPECT_EQ(census.Others, 0);
  EXPECT_EQ(census.Listed, 1);
  EXPECT_EQ(census.EnvelopeNumbers, std::vector<std::string>({"1", "3"}));
  EXPECT_TRUE(IndexesInStep());
}

// A kept year's folder whose data file is cut short: the damage is named
// in the words of tithora-export, nothing in the folder is written, and
// the data path question follows, so that nothing is read from it.
TEST_F(RecordsAccountedTest, AKeptYearCutShortIsNamedAndNothingIsReadFromIt) {
  std::filesystem::create_directory("DATA/Y2025");
  for (const char* name : {"TITHORA.DAT", "TITHORA.NAM", "TITHORA.NBR"})
    std::filesystem::copy_file(std::string("DATA/") + name, std::string("DATA/Y2025/") + name);
  std::vector<uint8_t> data = ReadBytes("DATA/Y2025/TITHORA.DAT");
  data.resize(3 * kAccountRecordLength - 100);
  WriteBytes("DATA/Y2025/TITHORA.DAT", data);
  shell::DataPath = "DATA\\Y2025\\";
  for (bool supervisor : {false, true}) {
    SCOPED_TRACE(supervisor ? "supervisor" : "user");
    shell::IsSupervisor = supervisor;
    host::headless::Reset();
    host::headless::TypeSnapshot();
    host::headless::Type(' ');
    host::headless::TypeSnapshot();
    host::headless::Type('N');
    ExpectTheProgramEndsAtTheDataPathQuestion();
    ASSERT_EQ(host::headless::SnapshotCount(), 2);
    EXPECT_TRUE(SnapshotShows(0, "DATA FILE DAMAGED"));
    EXPECT_TRUE(SnapshotShows(0, "TITHORA.DAT ends in part of a record: it was cut short."));
    EXPECT_TRUE(SnapshotShows(0, "nothing is read or printed from them."));
    EXPECT_TRUE(SnapshotShows(1, "DATA FILE DAMAGED - Reset File Path (Y/N)? "));
    EXPECT_FALSE(DataFileOpen || NameIndexOpen || NumberIndexOpen);
    EXPECT_EQ(ReadBytes("DATA/Y2025/TITHORA.DAT"), data);
  }
}

}  // namespace
}  // namespace store::testing
