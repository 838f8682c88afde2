/*
 * Tests the lock that an open data file holds and the choice of a data path by year. The lock test
 * writes a small data file, opens it, and tries the lock through a second descriptor, first during
 * the visits and again after closing. The year test needs only a year file and empty folders, so
 * it opens no accounts.
 */
#include "installation/installation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/exit_codes.h"
#include "installation/installation_test_support.h"
#include "store/records_year.h"
#include "store/store_test_support.h"

namespace installation {
namespace {

// Each test in a directory of its own, with a data file of four accounts
// of which the second is deleted.
class InstallationTest : public store::testing::FilesTest {
 protected:
  void Open() {
    testing::SetToday(2026, 3, 10);
    testing::WriteDataFile("TITHORA.DAT",
                           {testing::Account("12", "Smith", 10, 5, {{1, 10, 5}}),
                            testing::Account("3", "Jones", 0, 0, {}), testing::Account("7", "Brown", 0, 2, {}),
                            testing::Account("A1", "Green", 0, 0, {{53, 9, 9}})},
                           {2});
    std::string problem;
    ASSERT_EQ(OpenAccountData("", problem), host::kExitNormal) << problem;
  }
  void TearDown() override {
    // Also runs when a test has opened nothing or has already closed the file itself.
    CloseAccountData();
    FilesTest::TearDown();
  }
};

// Whether a copy of the program could take the data file's lock now.
bool ProgramCouldLogOn() {
  int fd = ::open("TITHORA.DAT", O_RDWR);
  EXPECT_GE(fd, 0);
  // An flock belongs to the open file description, so this separate open conflicts with the tool's
  // lock even within one process. LOCK_NB makes a refusal return at once instead of hanging the
  // test.
  bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return locked;
}

TEST_F(InstallationTest, TheDataFileIsLockedFromBeforeTheFirstReadUntilItIsClosed) {
  Open();
  int visited = 0;
  ForEachAccount([&](int32_t, const store::AccountRecord&) {
    ++visited;
    EXPECT_FALSE(ProgramCouldLogOn());
  });
  // Four records less the deleted second one.
  EXPECT_EQ(visited, 3);
  CloseAccountData();
  EXPECT_TRUE(ProgramCouldLogOn());
}

TEST_F(InstallationTest, AYearIsChosenByItsNumberOrItsFolder) {
  ASSERT_TRUE(store::WriteRecordsYear("", 2027));
  // Two folders of 2026 make "2026" ambiguous; the plain Y2026 must win.
  for (const char* folder : {"Y2025", "Y2026", "Y2026B"}) std::filesystem::create_directory(folder);
  struct Case {
    const char* Asked;
    const char* Path;  // nullptr: refused
  };
  const Case cases[] = {{"2027", ""},         {"2026", "Y2026\\"}, {"y2026b", "Y2026B\\"}, {"2025", "Y2025\\"},
                        {"2024", nullptr},     {"26", nullptr},       {"Y2026A", nullptr},     {"../x", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Asked);
    std::string path, problem;
    bool chosen = ChooseYear("", c.Asked, path, problem);
    EXPECT_EQ(chosen, c.Path != nullptr) << problem;
    if (chosen) {
      EXPECT_EQ(path, c.Path);
    }
  }
}

}  // namespace
}  // namespace installation
