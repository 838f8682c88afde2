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
#include "store/account_files.h"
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
    timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, names[i].c_str(), old, 0), 0);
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

}  // namespace
}  // namespace store::testing
