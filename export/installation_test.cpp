#include "export/installation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "export/export_test_support.h"

namespace exporter {
namespace {

using ExportLock = testing::ExportFixture;

// Whether a copy of the program could take the data file's lock now.
bool ProgramCouldLogOn() {
  int fd = ::open("TITHORA.DAT", O_RDWR);
  EXPECT_GE(fd, 0);
  bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return locked;
}

TEST_F(ExportLock, TheDataFileIsLockedFromBeforeTheFirstReadUntilItIsClosed) {
  Open(2026, 3, 10);
  int visited = 0;
  ForEachAccount([&](int32_t, const store::AccountRecord&) {
    ++visited;
    EXPECT_FALSE(ProgramCouldLogOn());
  });
  EXPECT_EQ(visited, 3);
  CloseAccountData();
  EXPECT_TRUE(ProgramCouldLogOn());
}

}  // namespace
}  // namespace exporter
