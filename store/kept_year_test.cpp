// Keeping a year's files: a whole read-only copy under the year's name,
// never over an earlier one, nothing left of a copy that fails.
#include "store/kept_year.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "store/account_file_names.h"
#include "store/records_year.h"
#include "store/store_test_support.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

class KeptYearTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    fs::create_directory("DATA");
    // The three files differ in fill byte and length, so a copy stored under the wrong name fails
    // the comparison. The 31000 bytes here also matter to the file size limit test.
    WriteBytes("DATA/TITHORA.DAT", std::vector<uint8_t>(775 * 40, 0x11));
    WriteBytes("DATA/TITHORA.NAM", std::vector<uint8_t>(1733, 0x22));
    WriteBytes("DATA/TITHORA.NBR", std::vector<uint8_t>(941, 0x33));
    ASSERT_TRUE(WriteRecordsYear("DATA\\", 2026));
  }
  // Write permission has to come back before the base class cleans up: removing an entry needs it
  // on the folder, not on the file.
  void TearDown() override {
    // Read-only folders would keep the test's directory.
    for (const auto& entry : fs::recursive_directory_iterator(directory_))
      if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    FilesTest::TearDown();
  }

  // Looks at the mode bits instead of trying a write, which would succeed for root: 0444 has none
  // of the bits 0222, while 0644 still has 0200.
  static bool ReadOnly(const std::string& path) {
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (fs::status(path).permissions() & write) == fs::perms::none;
  }
  // Compares with DATA as it is at the time of the call, so it can vouch for a copy only until
  // DATA is changed.
  static void ExpectWholeCopy(const std::string& folder) {
    for (const char* name : {kDataFileName, kNameIndexFileName, kNumberIndexFileName, kRecordsYearFileName}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(ReadBytes(folder + "/" + name), ReadBytes(std::string("DATA/") + name));
      EXPECT_TRUE(ReadOnly(folder + "/" + name));
    }
    EXPECT_TRUE(ReadOnly(folder));
  }
};

TEST_F(KeptYearTest, AWholeReadOnlyCopyUnderTheNextFreeName) {
  std::string folder, problem;
  ASSERT_TRUE(KeepYear("DATA\\", 2026, folder, problem)) << problem;
  EXPECT_EQ(folder, "Y2026");
  ExpectWholeCopy("DATA/Y2026");

  std::vector<uint8_t> first = ReadBytes("DATA/Y2026/TITHORA.DAT");
  // The bytes must differ from the first copy's, or Y2026 would be used again and no Y2026B made.
  WriteBytes("DATA/TITHORA.DAT", std::vector<uint8_t>(775 * 2, 0x44));
  ASSERT_TRUE(KeepYear("DATA\\", 2026, folder, problem)) << problem;
  EXPECT_EQ(folder, "Y2026B");
  ExpectWholeCopy("DATA/Y2026B");
  EXPECT_EQ(ReadBytes("DATA/Y2026/TITHORA.DAT"), first) << "an earlier copy is never overwritten";
  EXPECT_EQ(KeptYearFolders("DATA\\"), (std::vector<std::string>{"Y2026", "Y2026B"}));
}

TEST_F(KeptYearTest, ACopyThatCannotBeMadeWholeLeavesNothing) {
  // A file size limit stands in for a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // 7750 bytes stop the data file (31000) but would let the index files (1733 and 941) through, so
  // the problem must name TITHORA.DAT. Only the soft limit is lowered, since an ordinary user
  // could not raise the hard one again.
  small.rlim_cur = 775 * 10;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string folder, problem;
  bool kept = KeepYear("DATA\\", 2026, folder, problem);
  // The limit holds for the whole process, so it is lifted before the expectations write any
  // report.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(kept);
  EXPECT_NE(problem.find("TITHORA.DAT"), std::string::npos) << problem;
  EXPECT_NE(problem.find("File too large"), std::string::npos) << problem;
  EXPECT_TRUE(KeptYearFolders("DATA\\").empty());
  EXPECT_FALSE(fs::exists("DATA/Y2026.TMP"));
}

TEST_F(KeptYearTest, PartialCopiesGoAndKeptYearsStay) {
  std::string folder, problem;
  ASSERT_TRUE(KeepYear("DATA\\", 2025, folder, problem));
  fs::create_directory("DATA/Y2026.TMP");
  WriteBytes("DATA/Y2026.TMP/TITHORA.DAT", {1, 2, 3});
  // Without write permission, as a kill between the folder being made read-only and its renaming
  // leaves it.
  fs::permissions("DATA/Y2026.TMP", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directory("DATA/y2024.tmp");
  fs::create_directory("DATA/OTHER.TMP");
  // A link named like a partial copy goes, and what it names is left with
  // its files and its mode.
  fs::create_directory("ELSEWHERE");
  WriteBytes("ELSEWHERE/KEEP", {4, 5, 6});
  fs::permissions("ELSEWHERE", fs::perms::owner_read | fs::perms::owner_exec);
  // The target is given from directory_ because a relative one would be looked up from DATA, where
  // the link lies.
  fs::create_directory_symlink(directory_ / "ELSEWHERE", "DATA/Y1999.TMP");
  RemovePartialKeptYears("DATA\\");
  // symlink_status looks at the link itself; a plain exists would follow it.
  EXPECT_FALSE(fs::exists(fs::symlink_status("DATA/Y1999.TMP")));
  EXPECT_EQ(fs::status("ELSEWHERE").permissions(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(ReadBytes("ELSEWHERE/KEEP"), (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_FALSE(fs::exists("DATA/Y2026.TMP"));
  EXPECT_FALSE(fs::exists("DATA/y2024.tmp"));
  EXPECT_TRUE(fs::exists("DATA/OTHER.TMP"));
  // The year file in DATA says 2026 though 2025 was kept: an existing year file is copied as it
  // is.
  ExpectWholeCopy("DATA/Y2025");
}

TEST_F(KeptYearTest, ACopyWithoutAYearFileIsGivenItsYear) {
  fs::remove("DATA/TITHORA.YR");
  std::string folder, problem;
  // 2025 differs from the fixture's 2026, so the year read back can only come from the argument.
  ASSERT_TRUE(KeepYear("DATA\\", 2025, folder, problem)) << problem;
  EXPECT_EQ(ReadRecordsYear("DATA\\Y2025\\"), 2025);
  EXPECT_EQ(ReadBytes("DATA/Y2025/TITHORA.DAT"), ReadBytes("DATA/TITHORA.DAT"));
  EXPECT_FALSE(fs::exists("DATA/TITHORA.YR"));
}

TEST_F(KeptYearTest, KeptYearNamesAndPaths) {
  for (const char* name : {"Y2026", "y2026", "Y2026B", "Y2026z"}) EXPECT_TRUE(IsKeptYearName(name)) << name;
  // Each name breaks one rule; Y2026A fails because the letters start at B, the plain name being
  // the first copy.
  for (const char* name : {"Y202", "Y2026A", "Y2026BB", "X2026", "Y20a6", "Y2026.TMP"})
    EXPECT_FALSE(IsKeptYearName(name)) << name;
  EXPECT_TRUE(IsKeptYearPath("C:\\GIFTS\\DATA\\Y2026\\"));
  EXPECT_TRUE(IsKeptYearPath("C:\\GIFTS\\DATA\\Y2026B"));
  EXPECT_FALSE(IsKeptYearPath("C:\\GIFTS\\DATA\\"));
  EXPECT_FALSE(IsKeptYearPath(""));
}

}  // namespace
}  // namespace store
