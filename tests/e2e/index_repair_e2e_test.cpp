// The index repair on a real terminal: a user logs on with a damaged
// number index header over a whole data file, the log-on rebuilds the
// indexes and the user reaches the menu; the supervisor's repair from the
// maintenance menu then gives the same indexes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/account_files.h"
#include "store/store_test_support.h"
#include "store/indexed_files.h"
#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

TEST(IndexRepair, ADamagedIndexHeaderIsRebuiltAtAUsersLogOn) {
  TestDirectory program;
  WriteInstallation(program.Path);
  const std::string data = program.Path + "/" + store::kDataFileName;
  const std::string names = program.Path + "/" + store::kNameIndexFileName;
  const std::string numbers = program.Path + "/" + store::kNumberIndexFileName;
  store::StartAccessLayer();
  store::OpenFile(store::AccountDataFile, data, store::kAccountRecordLength);
  int envelope = 11;
  for (const char* name : {"Ash", "Birch", "Cedar"}) {
    int32_t r = 0;
    store::AddRec(store::AccountDataFile, r, store::testing::AccountBytes(std::to_string(envelope++), name));
  }
  store::CloseFile(store::AccountDataFile);
  // The header of the number index gets the record length of the name index.
  std::vector<uint8_t> damaged = store::testing::ReadBytes(numbers);
  damaged[12] = 1733 & 0xFF;
  damaged[13] = 1733 >> 8;
  store::testing::WriteBytes(numbers, damaged);

  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(session, "pews"));
  ASSERT_TRUE(session.WaitForTextAt(30, 6, "REBUILDING INDEX FILES"));
  ASSERT_TRUE(session.WaitForTextAt(25, 12, "Press any key....."));
  Screen s = session.Capture();
  EXPECT_EQ(s.Text(25, 10, 17), "Fixing Account: 3") << s.Dump();
  EXPECT_EQ(s.Text(25, 11, 26), "Successful completion.....");
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  EXPECT_FALSE(session.Capture().Contains("DATA FILES NOT FOUND"));
  session.Keys({"Escape"});

  ASSERT_TRUE(LogOnTo(session, "organ", "Supervisory Menu"));
  EXPECT_FALSE(session.Capture().Contains("Index files missing"));
  session.Type("m");
  ASSERT_TRUE(session.WaitForText("Maintenance Menu"));
  session.Type("r");
  ASSERT_TRUE(session.WaitForTextAt(25, 11, "Successful completion....."));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  session.Keys({"Escape"});
  ASSERT_TRUE(LogOnTo(session, "pews", "User Main Menu"));
  session.Type("x");
  std::optional<int> exitCode = SkipExitWait(session);
  EXPECT_EQ(exitCode, 0);

  EXPECT_EQ(store::testing::CheckIndexFile(numbers, store::kNumberKeyLength, false),
            (std::vector<store::testing::IndexEntry>{{"  11", 1}, {"  12", 2}, {"  13", 3}}));
  EXPECT_EQ(store::testing::CheckIndexFile(names, store::kNameKeyLength, true).size(), 3u);
}

}  // namespace
}  // namespace e2e
