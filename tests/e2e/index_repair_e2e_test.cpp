// The index repair on a real terminal: a user logs on with a damaged
// number index header over a whole data file, the log-on rebuilds the
// indexes and the user reaches the menu; the supervisor's repair from the
// maintenance menu then gives the same indexes.
#include <gtest/gtest.h>

#include <filesystem>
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
  ASSERT_TRUE(session.WaitForTextAt(25, 12, "Press any key....."));
  EXPECT_EQ(session.Capture().Text(25, 11, 26), "Successful completion.....");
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

// Accounts with the envelope numbers 11, 12, ... in the account files of
// the installation, each with both keys.
void WriteIndexedAccounts(const std::string& directory, std::initializer_list<const char*> names) {
  store::StartAccessLayer();
  store::OpenFile(store::AccountDataFile, directory + "/" + store::kDataFileName, store::kAccountRecordLength);
  store::OpenIndex(store::NameIndex, directory + "/" + store::kNameIndexFileName, store::kNameKeyLength, true);
  store::OpenIndex(store::NumberIndex, directory + "/" + store::kNumberIndexFileName, store::kNumberKeyLength, false);
  int envelope = 11;
  for (const char* name : names) {
    int32_t r = 0;
    const std::string number = std::to_string(envelope++);
    store::AddRec(store::AccountDataFile, r, store::testing::AccountBytes(number, name));
    std::string key = store::MakeKey(name, store::kNameKeyKind);
    store::AddKey(store::NameIndex, r, key);
    key = store::MakeKey(number, store::kNumberKeyKind);
    store::AddKey(store::NumberIndex, r, key);
  }
  store::CloseFile(store::AccountDataFile);
  store::CloseIndex(store::NameIndex);
  store::CloseIndex(store::NumberIndex);
}

// A data file cut short under indexes that still name its accounts: a
// user is told to call the supervisor and is back at the title screen;
// the supervisor is told how many accounts are gone, the old indexes are
// kept aside and the indexes rebuilt from what is left.
TEST(IndexRepair, AccountsGoneFromTheDataFileAreNamedAtBothLevels) {
  TestDirectory program;
  WriteInstallation(program.Path);
  const std::string data = program.Path + "/" + store::kDataFileName;
  WriteIndexedAccounts(program.Path, {"Ash", "Birch", "Cedar", "Dogwood", "Elm"});
  std::vector<uint8_t> bytes = store::testing::ReadBytes(data);
  bytes.resize(3 * store::kAccountRecordLength);  // Cedar, Dogwood and Elm gone
  store::testing::WriteBytes(data, bytes);

  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(session, "pews"));
  ASSERT_TRUE(session.WaitForText(" Press any key "));
  Screen notice = session.Capture();
  EXPECT_TRUE(notice.Contains("Call the supervisor: nothing has been changed.")) << notice.Dump();
  EXPECT_TRUE(notice.Contains("3 accounts named by the index files are"));
  session.Keys({"Space"});
  EXPECT_TRUE(store::testing::ReadBytes(data) == bytes);

  ASSERT_TRUE(LogOn(session, "organ"));
  ASSERT_TRUE(session.WaitForText(" Press any key "));
  Screen s = session.Capture();
  EXPECT_TRUE(s.Contains("OLDNAM.NDX and OLDNBR.NDX;")) << s.Dump();
  EXPECT_TRUE(s.Contains("3 accounts named by the index files are")) << s.Dump();
  EXPECT_TRUE(s.Contains("A backup or a kept year is the way back."));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForTextAt(25, 12, "Press any key....."));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  session.Type("x");
  EXPECT_EQ(SkipExitWait(session), 0);

  EXPECT_EQ(store::testing::CheckIndexFile(program.Path + "/" + store::kNumberIndexFileName, store::kNumberKeyLength,
                                           false),
            (std::vector<store::testing::IndexEntry>{{"  11", 1}, {"  12", 2}}));
  EXPECT_EQ(store::testing::CheckIndexFile(program.Path + "/OLDNBR.NDX", store::kNumberKeyLength, false).size(), 5u);
}

// A repair that cannot make its new number index says why and leaves the
// old indexes in use: the browse that follows finds the accounts.
TEST(IndexRepair, ARepairThatCannotFinishLeavesTheOldIndexesForTheBrowse) {
  TestDirectory program;
  WriteInstallation(program.Path);
  WriteIndexedAccounts(program.Path, {"Ash"});
  std::filesystem::create_directory(program.Path + "/" + store::kNewNumberIndexFileName);
  std::filesystem::permissions(program.Path + "/" + store::kNewNumberIndexFileName, std::filesystem::perms::owner_all);

  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "organ", "Supervisory Menu"));
  session.Type("m");
  ASSERT_TRUE(session.WaitForText("Maintenance Menu"));
  session.Type("r");
  ASSERT_TRUE(session.WaitForTextAt(25, 12, "Press any key....."));
  Screen s = session.Capture();
  EXPECT_EQ(s.Text(25, 10, 22), "Can't open TITHORA.NBR") << s.Dump();
  EXPECT_EQ(s.Text(25, 11, 31), "Reason: a directory TEMPNBR.NDX");
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  session.Type("b");
  ASSERT_TRUE(session.WaitForText("Last Name: Ash"));
  EXPECT_FALSE(session.Capture().Contains("Turbo Access Error"));
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  session.Type("x");
  EXPECT_EQ(SkipExitWait(session), 0);
}

}  // namespace
}  // namespace e2e
