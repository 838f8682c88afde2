// What make_demo writes opens in the program: the configuration loads with
// both demo passwords, the two indexes hold every account of the data file,
// the gifts lie on the Sundays up to today, and the same date gives the
// same files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "host/exit.h"
#include "host/headless.h"
#include "host/password.h"
#include "kit/window.h"
#include "shell/config.h"
#include "store/account_record.h"
#include "store/indexed_files.h"
#include "tools/demo_installation.h"
#include "tools/tools_test_support.h"

namespace tools::testing {
namespace {

namespace fs = std::filesystem;
using store::testing::IndexEntry;

// Late enough in the year for 51 Sundays to carry gifts; the test of the giving patterns has that
// 51 written into its loop, so the two change together.
constexpr const char* kDate = "2026-12-22";

// Binary mode keeps the bytes as they are on disk. A file that does not open comes back as an
// empty string, not as an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record number is kept beside the account because an index entry is a key and a record
// number, and the tests rebuild those entries from the data file.
struct StoredAccount {
  int32_t Record;
  store::AccountRecord Account;
};

// Each test in a directory of its own, on a fresh headless machine; the
// demo folders are made in it with make_demo, and a test enters one to open
// its files as the program does.
class DemoOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "tithora-demo-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own buffer;
    // directory_ is taken from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    host::headless::Reset();
    kit::StartKit();
    host::SetExitProcedure(nullptr);
    store::StartAccessLayer();
  }

  void TearDown() override {
    // The files are closed and the working directory is moved back first, since the test may still
    // be standing inside the tree that is removed next.
    CloseAccountFilesAsTheProgramDoes();
    fs::current_path(previous_);
    fs::remove_all(directory_);
  }

  // Makes the demo of a date in a new folder and enters it, with the clock
  // at that date and the calendar computed as the program would.
  ::testing::AssertionResult EnterDemo(const std::string& date, const std::string& name = "demo") {
    // A test may enter several demos in turn, so the files of the one before are closed before the
    // working directory changes under them.
    CloseAccountFilesAsTheProgramDoes();
    // MakeDemoFolder gets a bare name, which counts from the working directory; without this step
    // a second demo would land inside the first.
    fs::current_path(directory_);
    ::testing::AssertionResult made = MakeDemoFolder(name, date);
    if (!made) return made;
    fs::current_path(directory_ / name);
    // The fields are cut out by position: "2026-06-14" gives 2026, 6 and 14, at ten in the
    // morning. The clock has to be set before ComputeCalendar, which works from it.
    host::headless::SetClock({std::atoi(date.substr(0, 4).c_str()), std::atoi(date.substr(5, 2).c_str()),
                              std::atoi(date.substr(8, 2).c_str()), 10, 0, 0, 0});
    calendar::ComputeCalendar();
    shell::LoadConfig();
    return ::testing::AssertionSuccess();
  }

  // Every record of the data file in record order, as the walks of the
  // program read it; a free record is a failure, since nothing is deleted.
  std::vector<StoredAccount> ReadAccounts() {
    std::vector<StoredAccount> accounts;
    // The files stay open on return, so that a caller can go on to walk the indexes; EnterDemo or
    // TearDown closes them.
    if (!OpenAccountFilesAsTheProgramDoes()) {
      // The ASSERT macros cannot be used in a function that returns a value, so the failure is
      // recorded here and the caller gets an empty list.
      ADD_FAILURE() << "the account files do not open";
      return accounts;
    }
    // The count takes in record 0, which is no account: with a count of 151, records 1 to 150 are
    // read.
    for (int32_t n = 1; n < store::FileRecordCount(store::AccountDataFile); ++n) {
      std::array<uint8_t, store::kAccountRecordSize> bytes{};
      store::GetRec(store::AccountDataFile, n, bytes);
      store::AccountRecord account = store::DecodeAccount(bytes);
      EXPECT_EQ(account.RecordStatus, 0) << "record " << n;
      // Encoding the decoded account again shows that decoding lost nothing: a byte that no field
      // accounts for would come out different here.
      std::array<uint8_t, store::kAccountRecordSize> again{};
      EXPECT_TRUE(store::EncodeAccount(account, again));
      EXPECT_EQ(again, bytes) << "record " << n << " reads back as other bytes";
      accounts.push_back({n, std::move(account)});
    }
    return accounts;
  }

  fs::path directory_;
  fs::path previous_;
};

// Collects the entries in the order the index itself gives them, from its start until NextKey
// clears AccessOK. A walk that ends too soon shows up as a shorter list when the caller compares.
std::vector<IndexEntry> WalkIndex(store::IndexControl& index) {
  std::vector<IndexEntry> entries;
  store::ResetIndexPosition(index);
  int32_t record = 0;
  std::string key;
  for (;;) {
    store::NextKey(index, record, key);
    if (!store::AccessOK) break;
    entries.push_back({key, record});
  }
  return entries;
}

// Orders the entries as the index walk is expected to give them. Last names are shared, so equal
// keys need the record number to settle their order; without it the comparison could fail by
// chance.
std::vector<IndexEntry> Sorted(std::vector<IndexEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return a.Key != b.Key ? a.Key < b.Key : a.Record < b.Record;
  });
  return entries;
}

TEST_F(DemoOutputTest, TheIndexesHoldEveryAccountOfTheDataFileAndNothingElse) {
  ASSERT_TRUE(EnterDemo(kDate));
  std::vector<StoredAccount> accounts = ReadAccounts();
  // This also stops the test when the files did not open and the list is empty, before the indexes
  // are walked.
  ASSERT_GE(accounts.size(), 140u);
  ASSERT_LE(accounts.size(), 160u);

  std::vector<IndexEntry> byNumber;
  std::vector<IndexEntry> byName;
  for (const StoredAccount& stored : accounts) {
    const store::AccountRecord& a = stored.Account;
    EXPECT_FALSE(a.EnvelopeNumber.empty());
    EXPECT_LE(a.EnvelopeNumber.size(), store::kEnvelopeNumberRoom);
    EXPECT_EQ(a.EnvelopeNumber.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << a.EnvelopeNumber;
    EXPECT_FALSE(a.LastName.empty());
    EXPECT_FALSE(a.FirstName.empty());
    EXPECT_FALSE(a.Street.empty());
    // An amount that is not a number fails both comparisons, so it is reported as well.
    for (const store::FundRun* fund : {&a.GeneralFund, &a.BuildingFund})
      for (double amount : *fund) EXPECT_TRUE(amount >= 0 && amount <= 10000) << a.EnvelopeNumber << ": " << amount;
    // The expected entries come from the data file alone, with the key kind that belongs to each
    // index.
    byNumber.push_back({store::MakeKey(a.EnvelopeNumber, store::kNumberKeyKind), stored.Record});
    byName.push_back({store::MakeKey(a.LastName, store::kNameKeyKind), stored.Record});
  }

  std::vector<IndexEntry> numberWalk = WalkIndex(store::NumberIndex);
  std::vector<IndexEntry> nameWalk = WalkIndex(store::NameIndex);
  // Comparing whole lists finds a missing entry, an extra one, a wrong record number and a wrong
  // order alike.
  EXPECT_EQ(numberWalk, Sorted(byNumber));
  EXPECT_EQ(nameWalk, Sorted(byName));
  // The bytes of both files keep the rules of their trees.
  EXPECT_EQ(CheckNumberIndexFile(), numberWalk);
  EXPECT_EQ(CheckNameIndexFile(), nameWalk);
}

// The last Sunday with gifts: the current one once it has come.
struct GivingCase {
  const char* Date;
  // 0 means that no Sunday has gifts yet.
  int LastSundayGiven;
};

TEST_F(DemoOutputTest, GiftsLieOnlyOnTheSundaysUpToToday) {
  const GivingCase cases[] = {
      {"2026-12-22", 51},  // a Tuesday: Sunday 51 is 20 December
      {"2026-01-03", 0},   // before the first Sunday, 4 January: nothing given yet
      {"2026-01-04", 1},   // the first Sunday itself
      {"2023-12-31", 53},  // Sunday 53, the last bytes of the record
  };
  for (const GivingCase& c : cases) {
    SCOPED_TRACE(c.Date);
    // The date serves as the folder name too, so each case gets a new folder; make_demo would
    // refuse one already filled.
    ASSERT_TRUE(EnterDemo(c.Date, c.Date));
    // Not an equality: on 3 January the current Sunday is still ahead and has no gifts.
    ASSERT_LE(c.LastSundayGiven, calendar::CurrentSunday);
    int giversOnTheLastSunday = 0;
    for (const StoredAccount& stored : ReadAccounts()) {
      const store::AccountRecord& a = stored.Account;
      // For 51 the check starts at Sunday 52; for 0 it starts at Sunday 1 and so covers the whole
      // year.
      for (int sunday = c.LastSundayGiven + 1; sunday <= store::kLastSunday; ++sunday) {
        EXPECT_EQ(store::Gift(a.GeneralFund, sunday), 0) << a.EnvelopeNumber << " Sunday " << sunday;
        EXPECT_EQ(store::Gift(a.BuildingFund, sunday), 0) << a.EnvelopeNumber << " Sunday " << sunday;
      }
      // The first condition keeps Gift from being asked for a Sunday 0. A gift to either fund
      // makes the account a giver.
      if (c.LastSundayGiven > 0 && store::Gift(a.GeneralFund, c.LastSundayGiven) +
                                           store::Gift(a.BuildingFund, c.LastSundayGiven) > 0)
        ++giversOnTheLastSunday;
    }
    if (c.LastSundayGiven > 0) {
      EXPECT_GT(giversOnTheLastSunday, 50) << "the demo reaches today";
    }
  }
}

TEST_F(DemoOutputTest, TheConfigurationLoadsWithTheChurchAndBothDemoPasswords) {
  ASSERT_TRUE(EnterDemo(kDate));
  EXPECT_FALSE(shell::Config.ChurchName.empty());
  EXPECT_NE(shell::Config.ChurchName, "*** CHURCH DATA NOT SET ***");
  for (const std::string* field : {&shell::Config.ChurchStreet, &shell::Config.ChurchCity, &shell::Config.ChurchState,
                                   &shell::Config.ChurchZip, &shell::Config.ChurchPhone})
    EXPECT_FALSE(field->empty());
  EXPECT_EQ(shell::DataPath, "");
  EXPECT_TRUE(host::PasswordMatches(shell::UserPasswordHash, kDemoUserPassword));
  EXPECT_TRUE(host::PasswordMatches(shell::SupervisorPasswordHash, kDemoSupervisorPassword));
  // Crosswise, so that two hashes stored in each other's place, or one password that fits both
  // levels, would be noticed.
  EXPECT_FALSE(host::PasswordMatches(shell::UserPasswordHash, kDemoSupervisorPassword));
  EXPECT_FALSE(host::PasswordMatches(shell::SupervisorPasswordHash, kDemoUserPassword));
  EXPECT_TRUE(OpenAccountFilesAsTheProgramDoes()) << "the DataPath finds the account files";

  MakeDemoResult told = RunMakeDemo({"--passwords"});
  EXPECT_EQ(told.ExitCode, 0);
  EXPECT_NE(told.Output.find(std::string("user password is ") + kDemoUserPassword), std::string::npos) << told.Output;
  EXPECT_NE(told.Output.find(std::string("supervisor password is ") + kDemoSupervisorPassword), std::string::npos);
}

TEST_F(DemoOutputTest, TheSameDateGivesTheSameFilesAndALaterDateOnlyAddsSundays) {
  ASSERT_TRUE(EnterDemo(kDate, "first"));
  std::vector<StoredAccount> december = ReadAccounts();
  ASSERT_TRUE(EnterDemo(kDate, "second"));
  // Only the account files are compared byte for byte; TITHORA.CFG is not among them.
  for (const char* name : {"TITHORA.DAT", "TITHORA.NAM", "TITHORA.NBR"})
    EXPECT_EQ(ReadFile(directory_ / "first" / name), ReadFile(directory_ / "second" / name)) << name;

  constexpr int kJuneSundays = 24;  // 14 June 2026 is Sunday 24
  ASSERT_TRUE(EnterDemo("2026-06-14", "june"));
  std::vector<StoredAccount> june = ReadAccounts();
  ASSERT_EQ(june.size(), december.size());
  for (size_t i = 0; i < june.size(); ++i) {
    // The expected June account is the December one with the gifts after Sunday 24 set to zero.
    // The pledges stay, so comparing the whole funds below also proves that they do not depend on
    // the date.
    store::AccountRecord expected = december[i].Account;
    for (int sunday = kJuneSundays + 1; sunday <= store::kLastSunday; ++sunday)
      store::Gift(expected.GeneralFund, sunday) = store::Gift(expected.BuildingFund, sunday) = 0;
    const store::AccountRecord& a = june[i].Account;
    EXPECT_EQ(june[i].Record, december[i].Record);
    EXPECT_EQ(a.EnvelopeNumber, expected.EnvelopeNumber);
    EXPECT_EQ(a.LastName + a.FirstName + a.Street + a.City + a.State + a.Zip,
              expected.LastName + expected.FirstName + expected.Street + expected.City + expected.State + expected.Zip);
    EXPECT_EQ(a.GeneralFund, expected.GeneralFund) << a.EnvelopeNumber;
    EXPECT_EQ(a.BuildingFund, expected.BuildingFund) << a.EnvelopeNumber;
  }
}

// What a user should meet in the demo: names shared, envelope numbers with
// gaps and letters, every kind of pledge, and irregular giving.
TEST_F(DemoOutputTest, TheCongregationGivesAsARealOneDoes) {
  ASSERT_TRUE(EnterDemo(kDate));
  std::map<std::string, int> lastNames;
  std::set<int> numbers;
  int lettered = 0;
  int pledgesBoth = 0, pledgesGeneralOnly = 0, pledgesNone = 0;
  int neverGive = 0, missSundays = 0, giveOtherThanPledged = 0;
  for (const StoredAccount& stored : ReadAccounts()) {
    const store::AccountRecord& a = stored.Account;
    ++lastNames[a.LastName];
    // Digits only, such as "12", goes into the set as a number; "B7" counts as lettered.
    if (a.EnvelopeNumber.find_first_not_of("0123456789") == std::string::npos)
      numbers.insert(std::stoi(a.EnvelopeNumber));
    else
      ++lettered;
    double general = store::Pledge(a.GeneralFund);
    double building = store::Pledge(a.BuildingFund);
    // Each condition adds 0 or 1. An account that pledges to the building fund alone falls into
    // none of the three counts.
    pledgesBoth += general > 0 && building > 0;
    pledgesGeneralOnly += general > 0 && building == 0;
    pledgesNone += general == 0 && building == 0;
    double total = 0;
    bool missed = false;
    bool other = false;
    for (int sunday = 1; sunday <= 51; ++sunday) {
      double gift = store::Gift(a.GeneralFund, sunday);
      total += gift + store::Gift(a.BuildingFund, sunday);
      // Only the general fund decides this: a Sunday with nothing but a building gift still counts
      // as missed. With a pledge of 20 and gifts of 20, 0 and 25, the zero sets missed and the 25
      // sets other.
      missed = missed || gift == 0;
      other = other || (gift > 0 && gift != general);
    }
    neverGive += total == 0;
    // Those who never give are kept out by the total, so this counts people who give but skip
    // Sundays.
    missSundays += general > 0 && total > 0 && missed;
    giveOtherThanPledged += general > 0 && other;
  }
  // A name that does not occur is added with a count of 0 here, and the check then fails in the
  // ordinary way.
  EXPECT_GE(lastNames["Smith"], 3);
  EXPECT_GE(lastNames["Johnson"], 3);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), 150);
  // The set runs from 1 to 150, so fewer than 150 members means gaps between them.
  EXPECT_LT(numbers.size(), 150u) << "a few numbers are not in use";
  EXPECT_GE(lettered, 2);
  EXPECT_GE(pledgesBoth, 10);
  EXPECT_GE(pledgesGeneralOnly, 40);
  EXPECT_GE(pledgesNone, 5);
  EXPECT_GE(neverGive, 2);
  EXPECT_LE(neverGive, 15);
  EXPECT_GE(missSundays, 50);
  EXPECT_GE(giveOtherThanPledged, 50);
}

// A folder that holds any file of an installation is left as it is:
// make_demo would otherwise empty a real congregation's account files.
TEST_F(DemoOutputTest, MakeDemoLeavesAFolderWithAnInstallationAlone) {
  // The name in small letters stands for a file copied from elsewhere: the check for an
  // installation has to find it whatever its case.
  for (const char* present : {"TITHORA.CFG", "tithora.dat", "TITHORA.NAM", "TITHORA.NBR"}) {
    SCOPED_TRACE(present);
    fs::path folder = directory_ / (std::string("with-") + present);
    fs::create_directory(folder);
    std::ofstream(folder / present) << "the congregation's own";
    MakeDemoResult made = RunMakeDemo({folder.string(), "--date", kDate});
    EXPECT_EQ(made.ExitCode, 1);
    EXPECT_NE(made.Output.find("an installation is there already"), std::string::npos) << made.Output;
    EXPECT_EQ(ReadFile(folder / present), "the congregation's own");
    // The one entry is the file put there above.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "nothing written";
  }
}

TEST_F(DemoOutputTest, MakeDemoRefusesWrongArgumentsAndWritesNothing) {
  // The bare name "demo" counts from here, so the check after the loop looks where a folder would
  // have appeared.
  fs::current_path(directory_);
  // In turn: no folder, an option in its place, a date option without a date, a day that 2026 does
  // not have, another date format, a year past 2079, an unknown option and a stray second
  // argument.
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"--date", kDate},
      {"demo", "--date"},
      {"demo", "--date", "2026-02-29"},
      {"demo", "--date", "22.12.2026"},
      {"demo", "--date", "2080-01-01"},
      {"demo", "--when", kDate},
      {"demo", "more"},
  };
  for (const std::vector<std::string>& arguments : wrong) {
    MakeDemoResult made = RunMakeDemo(arguments);
    EXPECT_EQ(made.ExitCode, 2) << ::testing::PrintToString(arguments);
    EXPECT_NE(made.Output.find("usage: make_demo"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(directory_ / "demo"));

  // The arguments are in order here, so the code is 1 and not 2: mkdir makes only the last folder
  // of a path and fails when its parent is missing.
  MakeDemoResult noParent = RunMakeDemo({(directory_ / "missing" / "demo").string(), "--date", kDate});
  EXPECT_EQ(noParent.ExitCode, 1) << noParent.Output;
}

}  // namespace
}  // namespace tools::testing
