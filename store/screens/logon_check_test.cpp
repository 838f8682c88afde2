// The log-on check of the account files on the headless machine: the
// data-path question and a data directory that another copy holds.
#include "store/screens/logon_check.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host/headless.h"
#include "host/keys.h"
#include "kit/window.h"
#include "shell/core/config.h"
#include "shell/core/session.h"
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
    DataFileControl data;
    MakeFile(data, "DATA/" + std::string(kDataFileName), kAccountRecordLength);
    CloseFile(data);
    MakeIndex(NameIndex, "DATA/" + std::string(kNameIndexFileName), kNameKeyLength, true);
    CloseIndex(NameIndex);
    MakeIndex(NumberIndex, "DATA/" + std::string(kNumberIndexFileName), kNumberKeyLength, false);
    CloseIndex(NumberIndex);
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

}  // namespace
}  // namespace store::testing
