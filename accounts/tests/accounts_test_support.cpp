/*
 * Builds the account files a test works on, fills them and reads back what became of them. SetUp
 * creates the data file and both indexes, closes them and opens them again through
 * OpenAccountFiles, which finds them by shell::DataPath. AddAccount fills the shared
 * CurrentAccount and stores it with StoreNewAccount, so the entries that IndexEntries lists were
 * made by the program's own code. The Shown functions read fixed places of the screen or of a
 * snapshot.
 */
#include "accounts/tests/accounts_test_support.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "accounts/add_accounts.h"
#include "calendar/calendar.h"
#include "host/exit.h"
#include "host/headless.h"
#include "kit/window.h"
#include "shell/background.h"
#include "shell/config.h"
#include "store/account_files.h"
#include "store/account_record.h"
#include "store/indexed_files.h"

namespace accounts::testing {

void AccountsTest::SetUp() {
  FilesTest::SetUp();
  shell::BuildBackgroundScreen();
  SetToday(kDefaultClock);

  store::DataFileControl data;
  store::MakeFile(data, FilePath(store::kDataFileName), store::kAccountRecordLength);
  ASSERT_TRUE(store::AccessOK);
  store::CloseFile(data);
  // The last argument lets equal keys in: names may repeat, while the number index below is made
  // with false and refuses a second entry of a number.
  store::MakeIndex(store::NameIndex, FilePath(store::kNameIndexFileName), store::kNameKeyLength, true);
  ASSERT_TRUE(store::AccessOK);
  store::CloseIndex(store::NameIndex);
  store::MakeIndex(store::NumberIndex, FilePath(store::kNumberIndexFileName), store::kNumberKeyLength, false);
  ASSERT_TRUE(store::AccessOK);
  store::CloseIndex(store::NumberIndex);

  // The path ends in a slash because file names are appended to it, and it must name the directory
  // in which FilePath made the files.
  shell::DataPath = directory_.string() + "/";
  store::OpenAccountFiles();
  ASSERT_TRUE(store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen);
  // The current account and its record number are globals that outlast a test, so they are emptied
  // here.
  store::ClearAccount();
  store::CurrentRecordNumber = 0;
}

void AccountsTest::TearDown() {
  store::CloseAccountFiles();
  shell::DataPath.clear();
  FilesTest::TearDown();
}

void AccountsTest::SetToday(const host::LocalTime& time) {
  // The calendar is computed from the clock, so the clock is set first.
  host::headless::SetClock(time);
  calendar::ComputeCalendar();
}

std::string AccountsTest::FilePath(const char* baseName) const { return (directory_ / baseName).string(); }

int32_t AddAccount(const NewAccount& account) {
  // Fields that NewAccount does not have would otherwise keep the values of the account before.
  store::ClearAccount();
  store::AccountRecord& a = store::CurrentAccount;
  a.EnvelopeNumber = account.EnvelopeNumber;
  a.LastName = account.LastName;
  a.FirstName = account.FirstName;
  store::Pledge(a.GeneralFund) = account.GeneralPledge;
  store::Pledge(a.BuildingFund) = account.BuildingPledge;
  store::Gift(a.GeneralFund, account.GiftSunday) = account.GeneralGift;
  store::Gift(a.BuildingFund, account.GiftSunday) = account.BuildingGift;
  EXPECT_TRUE(StoreNewAccount()) << account.EnvelopeNumber;
  return store::CurrentRecordNumber;
}

void PrintTo(const IndexEntry& entry, std::ostream* out) { *out << "{\"" << entry.Key << "\", " << entry.Record << "}"; }

std::vector<IndexEntry> IndexEntries(store::IndexControl& index) {
  std::vector<IndexEntry> entries;
  store::ResetIndexPosition(index);
  for (;;) {
    IndexEntry entry{"", 0};
    store::NextKey(index, entry.Record, entry.Key);
    // NextKey past the last entry clears AccessOK, which ends the walk; an empty index gives an
    // empty list.
    if (!store::AccessOK) break;
    entries.push_back(entry);
  }
  return entries;
}

namespace {
std::string ShownText(int snapshot, int column, int row, int length) {
  std::string text = snapshot < 0 ? host::headless::TextAt(column, row, length)
                                  : host::headless::SnapshotTextAt(snapshot, column, row, length);
  // Trailing blanks go. In an all-blank field nothing is found, npos + 1 wraps to 0 and the result
  // is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
}  // namespace

std::string ShownEnvelope(int snapshot) { return ShownText(snapshot, 65, 5, 4); }
std::string ShownLastName(int snapshot) { return ShownText(snapshot, 14, 5, 15); }

}  // namespace accounts::testing
