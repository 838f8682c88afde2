// Tests of the removal of temporary files left by a kill.
#include "shell/leftover_files.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(LeftoverFiles, EveryTemporaryCopyGoesAndTheAccountFilesStay) {
  char pattern[] = "/tmp/tithora-leftover-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path base = pattern;
  const fs::path old = fs::current_path();
  fs::create_directories(base / "DATA");
  fs::current_path(base);
  const char* kept[] = {"TITHORA.CFG", "DATA/TITHORA.DAT", "DATA/TITHORA.NAM", "DATA/TITHORA.NBR", "DATA/TITHORA.CHG"};
  const char* leftovers[] = {"TITHORA.CFG.tmp", "DATA/TEMPFUND.DBF", "DATA/TEMPNAM.NDX", "DATA/TEMPNBR.NDX"};
  for (const char* name : kept) std::ofstream(base / name) << "x";
  for (const char* name : leftovers) std::ofstream(base / name) << "x";

  shell::RemoveLeftoverFiles("DATA\\");
  shell::RemoveLeftoverFiles("DATA\\");  // nothing left to remove: passed over

  for (const char* name : kept) EXPECT_TRUE(fs::exists(base / name)) << name;
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(base / name)) << name;
  fs::current_path(old);
  fs::remove_all(base);
}

// An import's new journal goes into place when its data file is in place
// (TEMPFUND.DBF gone), and goes when the data file never got there.
TEST(LeftoverFiles, AnImportsNewJournalFollowsItsDataFile) {
  for (const bool dataFileInPlace : {true, false}) {
    char pattern[] = "/tmp/tithora-leftover-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path base = pattern;
    const fs::path old = fs::current_path();
    fs::current_path(base);
    std::ofstream("IMPORTS.LOG") << "old\n";
    std::ofstream("TEMPIMP.LOG") << "old\nnew\n";
    if (!dataFileInPlace) std::ofstream("TEMPFUND.DBF") << "x";

    shell::RemoveLeftoverFiles("");

    std::ifstream journal(base / "IMPORTS.LOG");
    std::string text((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, dataFileInPlace ? "old\nnew\n" : "old\n") << dataFileInPlace;
    EXPECT_FALSE(fs::exists(base / "TEMPIMP.LOG"));
    EXPECT_FALSE(fs::exists(base / "TEMPFUND.DBF"));
    fs::current_path(old);
    fs::remove_all(base);
  }
}

// A restore killed while it renamed its files into place: what is still
// under NAME.restoring goes, in the data directory and the installation
// directory; what is already in place, what it replaced (kept as
// NAME.before-restore) and a kept year in place stay.
TEST(LeftoverFiles, AKilledRestoresFilesGoOnlyWhereStillUnderTheirTemporaryName) {
  char pattern[] = "/tmp/tithora-leftover-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path base = pattern;
  const fs::path old = fs::current_path();
  fs::create_directories(base / "DATA" / "Y2025");
  fs::create_directories(base / "DATA" / "Y2026.restoring");
  fs::create_directories(base / "ELSEWHERE");
  fs::current_path(base);
  const char* kept[] = {"TITHORA.CFG",          "NOTES.restoring",        "DATA/TITHORA.DAT",
                        "DATA/TITHORA.DAT.before-restore", "DATA/TITHORA.NAM.before-restore",
                        "DATA/Y2025/TITHORA.DAT", "ELSEWHERE/TITHORA.DAT"};
  const char* leftovers[] = {"TITHORA.CFG.restoring",     "STATEMNT.TXT.restoring",   "DATA/TITHORA.NAM.restoring",
                             "DATA/TITHORA.NBR.restoring", "DATA/TITHORA.YR.restoring", "DATA/IMPORTS.LOG.restoring",
                             "DATA/Y2026.restoring/TITHORA.DAT"};
  for (const char* name : kept) std::ofstream(base / name) << "x";
  for (const char* name : leftovers) std::ofstream(base / name) << "x";
  // A kept year's folder is read-only once written whole, and a link of a
  // restoring name goes itself, never what it names.
  fs::permissions(base / "DATA/Y2026.restoring/TITHORA.DAT", fs::perms::owner_read);
  fs::permissions(base / "DATA/Y2026.restoring", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directory_symlink(base / "ELSEWHERE", base / "DATA/Y2027.restoring");

  shell::RemoveLeftoverFiles("DATA\\");

  for (const char* name : kept) EXPECT_TRUE(fs::exists(base / name)) << name;
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(base / name)) << name;
  EXPECT_FALSE(fs::exists(base / "DATA/Y2026.restoring"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(base / "DATA/Y2027.restoring")));
  fs::current_path(old);
  fs::remove_all(base);
}

}  // namespace
