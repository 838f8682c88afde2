// What the headless tests of account maintenance share.
#include "accounts/accounts_test_support.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>

#include "accounts/accounts.h"
#include "accounts/add_accounts.h"
#include "calendar/calendar.h"
#include "host/exit.h"
#include "host/headless.h"
#include "host/keys.h"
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

  shell::DataPath = directory_.string() + "/";
  ASSERT_TRUE(store::testing::MakeEmptyAccountFiles(shell::DataPath));
  store::OpenAccountFiles(shell::DataPath);
  // A failed ASSERT_TRUE ends SetUp and the test body is skipped, so no test runs on files that
  // did not open.
  ASSERT_TRUE(store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen);
  // These globals outlast a test, so both are reset to keep an earlier test's account out of this
  // one.
  store::ClearAccount();
  store::CurrentRecordNumber = 0;
}

void AccountsTest::TearDown() {
  store::CloseAccountFiles();
  shell::DataPath.clear();
  FilesTest::TearDown();
}

void AccountsTest::SetToday(const host::LocalTime& time) {
  host::headless::SetClock(time);
  calendar::ComputeCalendar();
}

std::string AccountsTest::FilePath(const char* baseName) const { return (directory_ / baseName).string(); }

int32_t AddAccount(const NewAccount& account) {
  store::ClearAccount();
  store::AccountRecord& a = store::CurrentAccount;
  a.EnvelopeNumber = account.EnvelopeNumber;
  a.LastName = account.LastName;
  a.FirstName = account.FirstName;
  store::Pledge(a.GeneralFund) = account.GeneralPledge;
  store::Pledge(a.BuildingFund) = account.BuildingPledge;
  store::Gift(a.GeneralFund, account.GiftSunday) = account.GeneralGift;
  store::Gift(a.BuildingFund, account.GiftSunday) = account.BuildingGift;
  // A refusal fails the test without ending it. The number returned is then the one current
  // before, since StoreNewAccount changes it only after its checks.
  EXPECT_TRUE(StoreNewAccount()) << account.EnvelopeNumber;
  return store::CurrentRecordNumber;
}

// Needs empty files, because Brown is taken to be record 2. StoreNewAccount refuses a second 15,
// so Brown goes in as 15x; the record is then rewritten with 15 and the number entry " 15X"
// removed, while the name entry stays.
void AddTwoAccountsSharingNumber15() {
  AddAccount({"15", "Ames"});
  AddAccount({"15x", "Brown"});
  store::CurrentAccount.EnvelopeNumber = "15";
  std::array<uint8_t, store::kAccountRecordSize> bytes{};
  ASSERT_TRUE(store::EncodeAccount(store::CurrentAccount, bytes));
  store::PutRec(store::AccountDataFile, 2, bytes);
  std::string key = " 15X";
  int32_t record = 0;
  store::DeleteKey(store::NumberIndex, record, key);
}

namespace {
std::string ShownText(int snapshot, int column, int row, int length) {
  std::string text = snapshot < 0 ? host::headless::TextAt(column, row, length)
                                  : host::headless::SnapshotTextAt(snapshot, column, row, length);
  // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
  // is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
}  // namespace

std::string ShownEnvelope(int snapshot) { return ShownText(snapshot, 65, 5, 4); }
std::string ShownLastName(int snapshot) { return ShownText(snapshot, 14, 5, 15); }

// The browse scripts.
using host::headless::Type;
using host::headless::TypeSnapshot;
using host::headless::TypeText;

void Step(std::initializer_list<int> keys) {
  Type(keys);
  TypeSnapshot();
}

void FindByNumber(std::string_view number) {
  Type(host::KeyF8);
  TypeText(number);
  Step({host::KeyEnter});
}

void FindByName(std::string_view name) {
  Type({host::KeyF8, host::KeyEnter});
  TypeText(name);
  Step({host::KeyEnter});
}

void CloseBox() { Step({' '}); }

void TypeSunday(std::string_view sunday) {
  Type(host::KeyF9);
  TypeText(sunday);
  Step({host::KeyEnter});
}

// The script is queued before the browse starts, so Esc goes in last here. With fewer than two
// records in the data file BrowseAccounts returns without reading a key, and the keys left over
// fail the last check.
void RunBrowse() {
  host::headless::Type(host::KeyEsc);
  BrowseAccounts();
  EXPECT_EQ(kit::WindowDepth(), 0);
  EXPECT_EQ(host::headless::PendingKeys(), 0);
}

std::vector<std::string> ShownEnvelopes() {
  std::vector<std::string> shown;
  for (int i = 0; i < host::headless::SnapshotCount(); ++i) shown.push_back(ShownEnvelope(i));
  return shown;
}

std::string BoxMessage(int snapshot, std::string_view message) {
  const int length = static_cast<int>(message.size());
  // The left edge follows from the message length: the 14 places of INVALID AMOUNT give 40 - 7 =
  // 33, with the text from column 35.
  const int left = 40 - length / 2;
  // Only the frame's corner is tested; the text found is returned as it stands, for the caller to
  // compare.
  if (host::headless::SnapshotTextAt(snapshot, left, 9, 1) != "\xC9") return "";
  std::string text = host::headless::SnapshotTextAt(snapshot, left + 2, 10, length);
  return text;
}

}  // namespace accounts::testing
