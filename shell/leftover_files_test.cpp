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

}  // namespace
