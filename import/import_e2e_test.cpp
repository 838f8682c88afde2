// tithora-import as a user runs it: the round trip through the export,
// gifts by date and by name, the refusals, and the lock against a
// logged-on TITHORA.EXE.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <fstream>

#include "export/export_test_support.h"
#include "store/account_file_names.h"
#include "store/account_record.h"
#include "store/index_step_check.h"
#include "store/store_test_support.h"
#include "tests/e2e/e2e_test_support.h"
#include "tests/e2e/installation.h"
#include "tests/e2e/test_clock.h"

namespace importer {
namespace {

namespace fs = std::filesystem;
using exporter::testing::ExportRun;
using exporter::testing::RunProgram;
using store::testing::ReadBytes;

constexpr char kClock[] = "2027-01-04 10:00:00";

ExportRun Import(const std::string& directory, std::initializer_list<std::string> arguments) {
  return RunProgram(TITHORA_IMPORT_EXE, directory, arguments, kClock);
}

ExportRun Export(const std::string& directory, std::initializer_list<std::string> arguments) {
  return RunProgram(TITHORA_EXPORT_EXE, directory, arguments, kClock);
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// An installation with empty account files and the records' year.
struct Installation {
  e2e::TestDirectory Directory;
  explicit Installation(int year) {
    e2e::InstallationOptions options;
    options.RecordsYear = year;
    e2e::WriteInstallation(Directory.Path, options);
  }
  std::string Path() const { return Directory.Path; }
  std::vector<uint8_t> DataFile() const { return ReadBytes(Path() + "/TITHORA.DAT"); }
  // The gift of an account's record on a Sunday, of a fund at its offset.
  double Gift(int32_t record, size_t fund, int sunday) const {
    std::vector<uint8_t> bytes = DataFile();
    const uint8_t* at = bytes.data() + record * store::kAccountRecordSize + fund + 6 * static_cast<size_t>(sunday);
    return store::DecodeReal6(std::span<const uint8_t, 6>(at, 6));
  }
  store::StepFindings Check() const {
    auto open = [&](const char* name) { return ::open((Path() + "/" + name).c_str(), O_RDONLY); };
    int data = open("TITHORA.DAT"), names = open("TITHORA.NAM"), numbers = open("TITHORA.NBR");
    store::StepFindings findings = store::CheckAccountFilesStep(data, names, numbers);
    for (int fd : {data, names, numbers}) ::close(fd);
    return findings;
  }
};

class ImportRuns : public store::testing::FilesTest {};

// The export's fixture (a comma, quotes, a line break and a letter above
// 127 in the texts, a negative gift, a name that reads as a formula, a gift
// on Sunday 53, a deleted account) in a year of 53 Sundays.
TEST_F(ImportRuns, ExportThenImportIntoAnEmptyInstallationGivesTheSameAccountsAndGifts) {
  const std::string source = directory_.string();
  exporter::testing::WriteConfig("GRACE CHAPEL", "");
  exporter::testing::WriteDataFile("TITHORA.DAT", exporter::testing::FixtureAccounts(), {2});
  WriteText(source + "/TITHORA.YR", "2023");
  ExportRun exported = Export(source, {"accounts", "-o", "accounts.csv"});
  ASSERT_EQ(exported.Status, 0) << exported.Err;
  ExportRun sundays = Export(source, {"sundays"});

  Installation target(2023);
  ExportRun imported = Import(target.Path(), {"accounts", source + "/accounts.csv"});
  ASSERT_EQ(imported.Status, 0) << imported.Err;
  EXPECT_EQ(imported.Err, "");
  EXPECT_NE(imported.Out.find("rows 3, accounts added 3, updated 0, gifts 12\n"), std::string::npos) << imported.Out;
  EXPECT_NE(imported.Out.find("    53  2023-12-31          9.00           9.00\n"), std::string::npos) << imported.Out;

  ExportRun again = Export(target.Path(), {"accounts", "-o", "accounts.csv"});
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(ReadBytes(target.Path() + "/accounts.csv"), ReadBytes(source + "/accounts.csv"));
  EXPECT_EQ(Export(target.Path(), {"sundays"}).Out, sundays.Out);
  EXPECT_TRUE(target.Check().IndexesInStep());

  // The same file again is refused, and nothing changes.
  const std::vector<uint8_t> before = target.DataFile();
  ExportRun twice = Import(target.Path(), {"accounts", source + "/accounts.csv"});
  EXPECT_EQ(twice.Status, 1);
  EXPECT_EQ(twice.Err, "tithora-import: " + source + "/accounts.csv was imported before (2027-01-04 10:00:00): "
                       "--again imports it once more\n");
  EXPECT_EQ(target.DataFile(), before);
  // --again reads it once more, and finds every account there already.
  ExportRun forced = Import(target.Path(), {"accounts", "--again", source + "/accounts.csv"});
  EXPECT_EQ(forced.Status, 1);
  EXPECT_NE(forced.Err.find("is the envelope number of an account already there (--update changes it)"),
            std::string::npos);
  EXPECT_EQ(target.DataFile(), before);

  struct stat status {};
  ASSERT_EQ(::stat((target.Path() + "/IMPORTS.LOG").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(ImportRuns, GiftsOfAnOnlineGivingExportGoToTheSundaysOfTheirWeeks) {
  Installation church(2026);
  const std::string dir = church.Path();
  WriteText(dir + "/people.csv",
            "Envelope;Surname;First Name;Address;Zip Code\r\n"
            "12;Smith;Anna;1 Main St;8001\r\n"
            "7;M\xC3\xBCller;Jo;;\r\n"
            "8;Smith;Bo;;\r\n");
  ExportRun people = Import(dir, {"accounts", "people.csv"});
  ASSERT_EQ(people.Status, 0) << people.Err;

  // As a processor writes it: US dates with a time, a fund by its own name,
  // amounts with dollar signs and groups.
  WriteText(dir + "/giving.csv",
            "Transaction Date,Last Name,First Name,Fund,Amount,Email\n"
            "01/02/2026 09:14 AM,Smith,Anna,Tithes,\"$1,200.00\",a@example.org\n"
            "01/04/2026 10:00 AM,M\xC3\xBCller,Jo,Building Campaign,$25.50,\n"
            "01/10/2026 23:59 PM,Smith,Anna,Tithes,(5.00),\n"
            "12/31/2026 08:00 AM,Smith,Bo,Tithes,10,\n");
  const std::vector<uint8_t> before = church.DataFile();
  const std::vector<uint8_t> journal = ReadBytes(dir + "/IMPORTS.LOG");
  ExportRun dry = Import(dir, {"gifts", "--dry-run", "--by-name", "--date-format", "us", "--fund", "Tithes=general",
                               "--fund", "Building Campaign=building", "giving.csv"});
  ASSERT_EQ(dry.Status, 0) << dry.Err;
  EXPECT_EQ(dry.Out,
            "giving.csv (a dry run: nothing was written)\n"
            "rows 4, accounts added 0, updated 0, gifts 4\n"
            "column passed over: Email\n"
            "Sunday  Date        General Fund  Building Fund\n"
            "     1  2026-01-04       1195.00          25.50\n"
            "    52  2026-12-27         10.00           0.00\n"
            "total                    1205.00          25.50\n");
  EXPECT_EQ(church.DataFile(), before);
  EXPECT_EQ(ReadBytes(dir + "/IMPORTS.LOG"), journal);
  EXPECT_FALSE(fs::exists(dir + "/TEMPFUND.DBF"));

  ExportRun real = Import(dir, {"gifts", "--by-name", "--date-format", "us", "--fund", "Tithes=general", "--fund",
                                "Building Campaign=building", "giving.csv"});
  ASSERT_EQ(real.Status, 0) << real.Err;
  EXPECT_EQ(real.Out.substr(real.Out.find('\n')), dry.Out.substr(dry.Out.find('\n')));
  EXPECT_EQ(church.Gift(1, store::kGeneralFundOffset, 1), 1195);
  EXPECT_EQ(church.Gift(2, store::kBuildingFundOffset, 1), 25.5);
  EXPECT_EQ(church.Gift(3, store::kGeneralFundOffset, 52), 10);

  // By envelope and Sunday number, General and Building columns: added to
  // what is there, as Sunday entry adds.
  WriteText(dir + "/envelopes.csv", "Envelope Number,Sunday,General,Building\n12,1,5.00,1.00\n");
  ExportRun envelopes = Import(dir, {"gifts", "envelopes.csv"});
  ASSERT_EQ(envelopes.Status, 0) << envelopes.Err;
  EXPECT_EQ(church.Gift(1, store::kGeneralFundOffset, 1), 1200);
  EXPECT_EQ(church.Gift(1, store::kBuildingFundOffset, 1), 1);
  EXPECT_TRUE(church.Check().IndexesInStep());
}

TEST_F(ImportRuns, AnyBadRowChangesNothingAndEveryBadFieldIsNamed) {
  Installation church(2026);
  const std::string dir = church.Path();
  WriteText(dir + "/people.csv", "Envelope Number,Last Name,First Name\n12,Smith,Anna\n13,Lee,Ann\n14,Lee,Ann\n");
  ASSERT_EQ(Import(dir, {"accounts", "people.csv"}).Status, 0);
  const std::vector<uint8_t> before = church.DataFile();
  const std::vector<uint8_t> journal = ReadBytes(dir + "/IMPORTS.LOG");

  WriteText(dir + "/gifts.csv",
            "Envelope Number,Date,General,Building\n"
            "12,2026-01-04,10.00,\n"                  // good, but the others are not
            "99,2026-01-04,1.00,\n"                   // no such account
            "12,2025-12-28,1.00,\n"                   // last year
            "12,2027-01-01,1.00,\n"                   // next year
            "12,2026-13-01,1.00,\n"                   // no day
            "12,2026-01-04,12.50.1,\n"                // no amount
            "12,2026-01-04,\"12,50\",\n"              // a decimal comma unasked
            "12,2026-01-04,,1e39\n"                   // too large
            "12,,1.00,\n"                             // no day at all
            "12,2026-01-04,\x1b[2J\x07,\n");             // control characters, shown safely
  ExportRun run = Import(dir, {"gifts", "gifts.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err,
            "gifts.csv:3: column \"Envelope Number\": \"99\" is the envelope number of no account\n"
            "gifts.csv:4: column \"Date\": \"2025-12-28\" is a day of 2025, and the records are of 2026\n"
            "gifts.csv:5: column \"Date\": \"2027-01-01\" is a day of 2027, and the records are of 2026\n"
            "gifts.csv:6: column \"Date\": \"2026-13-01\" is a day the calendar has not\n"
            "gifts.csv:7: column \"General\": \"12.50.1\" is no amount (1234.50 or 1,234.50)\n"
            "gifts.csv:8: column \"General\": \"12,50\" is no amount (1234.50 or 1,234.50)\n"
            "gifts.csv:9: column \"Building\": \"1e39\" is more than an amount of the records can hold\n"
            "gifts.csv:10: gives no day: a date or a Sunday number\n"
            "gifts.csv:11: column \"General\": \"^[[2J^G\" is no amount (1234.50 or 1,234.50)\n"
            "tithora-import: 9 bad fields in gifts.csv: nothing was imported\n");
  EXPECT_EQ(church.DataFile(), before);
  EXPECT_EQ(ReadBytes(dir + "/IMPORTS.LOG"), journal);

  WriteText(dir + "/more.csv",
            "Envelope Number,Last Name,First Name\n"
            "12,Smith,Anna\n"                         // held already
            "15,Wa\xC5\x82\xC4\x99sa,Lech\n"          // a letter of no PC character
            "16,Abernathy-Fitzgerald,Jo\n"            // too long
            "17,New,One\n"
            "17,New,Two\n"                            // twice in the file
            ",Nobody,\n");                            // no envelope number
  run = Import(dir, {"accounts", "more.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "more.csv:2: column \"Envelope Number\": \"12\" is the envelope number of an account already there "
            "(--update changes it)\n"
            "more.csv:3: column \"Last Name\": \"Wa\xC5\x82\xC4\x99sa\" holds the letter \xC5\x82, which the PC "
            "character set has not\n"
            "more.csv:4: column \"Last Name\": \"Abernathy-Fitzgerald\" is longer than the 15 characters the account "
            "holds\n"
            "more.csv:6: column \"Envelope Number\": \"17\" is the envelope number of line 5 too\n"
            "more.csv:7: column \"Envelope Number\": \"\" is empty: every account has an envelope number\n"
            "tithora-import: 5 bad fields in more.csv: nothing was imported\n");
  EXPECT_EQ(church.DataFile(), before);

  // By name, two accounts of one name are no account.
  WriteText(dir + "/byname.csv", "Last Name,First Name,Sunday,General\nLee,Ann,1,5\n");
  run = Import(dir, {"gifts", "--by-name", "byname.csv"});
  EXPECT_EQ(run.Err,
            "byname.csv:2: column \"Last Name\": \"Lee, Ann\" is the name of more than one account: give the envelope "
            "number\n"
            "tithora-import: 1 bad field in byname.csv: nothing was imported\n");

  // --update replaces the fields given, never the gifts.
  WriteText(dir + "/moved.csv", "Envelope Number,Street,City\n12,2 Elm St,Springfield\n");
  run = Import(dir, {"accounts", "--update", "moved.csv"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("rows 1, accounts added 0, updated 1, gifts 0\n"), std::string::npos);
  std::vector<uint8_t> after = church.DataFile();
  EXPECT_EQ(store::testing::CountedTextAt(after, store::kAccountRecordSize + store::kStreetOffset), "2 Elm St");
  EXPECT_EQ(store::testing::CountedTextAt(after, store::kAccountRecordSize + store::kLastNameOffset), "Smith");
}

// More accounts than the import holds in memory at once, each given to
// twice, far apart in the file: every gift lands, once.
TEST_F(ImportRuns, GiftsToMoreAccountsThanAreHeldAtOnceAllLand) {
  Installation church(2026);
  const std::string dir = church.Path();
  constexpr int kAccounts = 5000;
  std::string people = "Envelope Number,Last Name\n", gifts = "Envelope Number,Sunday,General,Building\n";
  for (int i = 1; i <= kAccounts; ++i) people += std::to_string(i) + ",Name" + std::to_string(i) + "\n";
  for (int round = 0; round < 2; ++round)
    for (int i = 1; i <= kAccounts; ++i) gifts += std::to_string(i) + ",3," + (round == 0 ? "1.25,0" : "0,2") + "\n";
  WriteText(dir + "/people.csv", people);
  WriteText(dir + "/gifts.csv", gifts);
  ASSERT_EQ(Import(dir, {"accounts", "people.csv"}).Status, 0);
  ExportRun run = Import(dir, {"gifts", "gifts.csv"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("total                    6250.00       10000.00\n"), std::string::npos) << run.Out;
  for (int32_t r : {1, 2048, 4097, 5000}) {
    EXPECT_EQ(church.Gift(r, store::kGeneralFundOffset, 3), 1.25) << r;
    EXPECT_EQ(church.Gift(r, store::kBuildingFundOffset, 3), 2) << r;
  }
  ExportRun sundays = Export(dir, {"sundays"});
  EXPECT_NE(sundays.Out.find("\r\n3,2026-01-18,5000,5000,6250.00,10000.00,16250.00\r\n"), std::string::npos)
      << sundays.Out.substr(0, 400);
}

TEST_F(ImportRuns, AKeptYearAndAnUncertainYearAreRefused) {
  Installation church(0);  // no year file
  WriteText(church.Path() + "/gifts.csv", "Envelope Number,Sunday,General\n12,1,5\n");
  ExportRun run = Import(church.Path(), {"gifts", "gifts.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("RECORDS' YEAR UNKNOWN - log on to TITHORA.EXE as the supervisor"), std::string::npos)
      << run.Err;

  Installation kept(2026);
  fs::create_directory(kept.Path() + "/Y2025");
  for (const char* name : {"TITHORA.DAT", "TITHORA.NAM", "TITHORA.NBR"})
    fs::copy_file(kept.Path() + "/" + name, kept.Path() + "/Y2025/" + name);
  WriteText(kept.Path() + "/Y2025/gifts.csv", "Envelope Number,Sunday,General\n12,1,5\n");
  run = Import(kept.Path() + "/Y2025", {"gifts", "gifts.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "tithora-import: a kept year is only read: import into the installation's own records\n");
}

// The tool started in a directory on the test's clock and killed (SIGKILL)
// after the microseconds given, or let run to its end when negative.
// Returns how long it ran.
long RunKilledAfter(const std::string& directory, const std::vector<std::string>& arguments, long microseconds) {
  std::string command = "cd " + e2e::ShellQuote(directory) + " && exec " + e2e::TestClockCommand(kClock) +
                        e2e::ShellQuote(TITHORA_IMPORT_EXE);
  for (const std::string& argument : arguments) command += " " + e2e::ShellQuote(argument);
  command += " >/dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (microseconds >= 0) {
    ::usleep(static_cast<useconds_t>(microseconds));
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
}

// Killed at moments spread over its whole length, an import leaves the
// records as they were or as imported, never half; whoever takes the lock
// next finds the journal in step with them (the dry run is refused exactly
// when the file went in) and no data gone.
TEST_F(ImportRuns, AKillAtAnyMomentLeavesTheRecordsAsTheyWereOrAsImported) {
  Installation church(2026);
  const std::string dir = church.Path();
  std::string csv = "Envelope Number,Last Name,First Name,General Fund Pledge,General Fund 2026-01-04\n";
  for (int i = 1; i <= 6000; ++i)
    csv += std::to_string(i) + ",Name" + std::to_string(i % 97) + ",First,5.00," + std::to_string(i % 50) + ".25\n";
  WriteText(dir + "/../many.csv", csv);
  const std::string file = fs::canonical(dir + "/../many.csv").string();
  const std::vector<std::string> files = {"TITHORA.DAT", "TITHORA.NAM", "TITHORA.NBR"};
  std::map<std::string, std::vector<uint8_t>> old;
  for (const std::string& name : files) old[name] = ReadBytes(dir + "/" + name);
  auto restore = [&] {
    for (const std::string& name : files) store::testing::WriteBytes(dir + "/" + name, old[name]);
    for (const char* name : {"IMPORTS.LOG", "TEMPIMP.LOG", "TEMPFUND.DBF", "TEMPNAM.NDX", "TEMPNBR.NDX"})
      fs::remove(dir + "/" + std::string(name));
  };
  const long took = RunKilledAfter(dir, {"accounts", file}, -1);
  const std::vector<uint8_t> imported = church.DataFile();
  ASSERT_NE(imported, old["TITHORA.DAT"]);
  int oldSeen = 0, newSeen = 0;
  for (int i = 0; i <= 20; ++i) {
    restore();
    const long at = took * i / 20;
    SCOPED_TRACE("killed after " + std::to_string(at) + " us");
    RunKilledAfter(dir, {"accounts", file}, at);
    const std::vector<uint8_t> data = church.DataFile();
    const bool asImported = data == imported;
    ASSERT_TRUE(asImported || data == old["TITHORA.DAT"]);
    (asImported ? newSeen : oldSeen)++;
    ExportRun dry = Import(dir, {"accounts", "--dry-run", file});
    EXPECT_EQ(dry.Status, asImported ? 1 : 0) << dry.Err;
    if (asImported) {
      EXPECT_NE(dry.Err.find("was imported before"), std::string::npos) << dry.Err;
    }
    EXPECT_FALSE(church.Check().DataGone());
  }
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0);
}

// Every file of a directory tree, by its path below it, with its bytes.
std::map<std::string, std::vector<uint8_t>> TreeOf(const std::string& directory) {
  std::map<std::string, std::vector<uint8_t>> tree;
  for (const auto& entry : fs::recursive_directory_iterator(directory))
    if (entry.is_regular_file()) tree[fs::relative(entry.path(), directory).string()] = ReadBytes(entry.path().string());
  return tree;
}

// Every kind of file a backup holds: the accounts of the CSV imported
// (and so a journal), a closing paragraph and a kept year 2025.
void FillForBackup(const std::string& dir, const std::string& csv) {
  WriteText(dir + "/people.csv", csv);
  ASSERT_EQ(Import(dir, {"accounts", "people.csv"}).Status, 0);
  fs::remove(dir + "/people.csv");
  WriteText(dir + "/STATEMNT.TXT", "Thank you for your faithful giving.\r\n");
  fs::create_directory(dir + "/Y2025");
  for (const char* name : {"TITHORA.DAT", "TITHORA.NAM", "TITHORA.NBR", "TITHORA.YR"})
    fs::copy_file(dir + "/" + name, dir + "/Y2025/" + name);
}

TEST_F(ImportRuns, ABackupRestoresByteForByteAndADamagedOrForeignArchiveChangesNothing) {
  Installation church(2026);
  const std::string dir = church.Path();
  ASSERT_NO_FATAL_FAILURE(FillForBackup(dir, "Envelope Number,Last Name\n12,Smith\n13,Lee\n"));
  const auto tree = TreeOf(dir);
  const std::string archive = fs::path(dir).parent_path().string() + "/backup-test-" + std::to_string(::getpid()) + ".tar.gz";

  ExportRun backup = Export(dir, {"backup", "-o", archive});
  ASSERT_EQ(backup.Status, 0) << backup.Err;
  struct stat status {};
  ASSERT_EQ(::stat(archive.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  e2e::TestDirectory empty;
  ExportRun restore = Import(empty.Path, {"restore", archive});
  ASSERT_EQ(restore.Status, 0) << restore.Err;
  EXPECT_EQ(TreeOf(empty.Path), tree);

  // Over the installation: what it replaces is kept aside.
  WriteText(dir + "/STATEMNT.TXT", "changed\n");
  restore = Import(dir, {"restore", archive});
  ASSERT_EQ(restore.Status, 0) << restore.Err;
  EXPECT_EQ(ReadBytes(dir + "/STATEMNT.TXT"), tree.at("STATEMNT.TXT"));
  EXPECT_EQ(ReadBytes(dir + "/STATEMNT.TXT.before-restore"), std::vector<uint8_t>({'c', 'h', 'a', 'n', 'g', 'e', 'd', '\n'}));
  EXPECT_EQ(ReadBytes(dir + "/TITHORA.DAT.before-restore"), tree.at("TITHORA.DAT"));
  EXPECT_TRUE(fs::exists(dir + "/Y2025.before-restore/TITHORA.DAT"));

  // A damaged copy (one byte of the data changed inside the compressed
  // stream, or the archive cut short) and a foreign archive change nothing.
  std::vector<uint8_t> bytes = ReadBytes(archive);
  std::vector<uint8_t> flipped = bytes;
  flipped[flipped.size() / 2] ^= 0x20;
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
  e2e::TestDirectory other;
  WriteText(other.Path + "/notes.txt", "not a backup\n");
  ASSERT_EQ(std::system(("tar czf '" + other.Path + "/foreign.tar.gz' -C '" + other.Path + "' notes.txt").c_str()), 0);
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Words;
  };
  const Case cases[] = {
      {"flipped", flipped, "is damaged"},
      {"cut", cut, "is damaged"},
      {"foreign", ReadBytes(other.Path + "/foreign.tar.gz"), "is no backup of tithora-export backup (it holds notes.txt)"},
  };
  for (const Case& c : cases) {
    e2e::TestDirectory target;
    WriteText(target.Path + "/keep.txt", "mine\n");
    store::testing::WriteBytes(target.Path + "/archive.tar.gz", c.Bytes);
    const auto before = TreeOf(target.Path);
    ExportRun run = Import(target.Path, {"restore", "archive.tar.gz"});
    EXPECT_EQ(run.Status, 1) << c.Name;
    EXPECT_NE(run.Err.find(c.Words), std::string::npos) << c.Name << ": " << run.Err;
    EXPECT_NE(run.Err.find("nothing was restored"), std::string::npos) << c.Name;
    EXPECT_EQ(TreeOf(target.Path), before) << c.Name;
  }
  fs::remove(archive);
}

// Killed at moments spread over its whole length and then run again, a
// restore into an empty directory puts the whole backup in place, and no
// file of it is left under its temporary NAME.restoring.
TEST_F(ImportRuns, ARestoreKilledAtAnyMomentAndRunAgainLeavesTheWholeBackupAndNoTemporaryFile) {
  Installation church(2026);
  const std::string dir = church.Path();
  std::string csv = "Envelope Number,Last Name,First Name\n";
  for (int i = 1; i <= 6000; ++i) csv += std::to_string(i) + ",Name" + std::to_string(i % 97) + ",First\n";
  ASSERT_NO_FATAL_FAILURE(FillForBackup(dir, csv));
  const auto tree = TreeOf(dir);
  const std::string archive = fs::path(dir).parent_path().string() + "/killed-restore-" + std::to_string(::getpid()) + ".tar.gz";
  ASSERT_EQ(Export(dir, {"backup", "-o", archive}).Status, 0);

  // Killed just after a kept year's folder was made read-only, before it
  // went into place: run again, the restore writes it anew.
  {
    e2e::TestDirectory target;
    fs::create_directory(target.Path + "/Y2025.restoring");
    WriteText(target.Path + "/Y2025.restoring/TITHORA.DAT", "part");
    fs::permissions(target.Path + "/Y2025.restoring/TITHORA.DAT", fs::perms::owner_read);
    fs::permissions(target.Path + "/Y2025.restoring", fs::perms::owner_read | fs::perms::owner_exec);
    ExportRun again = Import(target.Path, {"restore", archive});
    ASSERT_EQ(again.Status, 0) << again.Err;
    EXPECT_EQ(TreeOf(target.Path), tree);
  }

  e2e::TestDirectory timed;
  const long took = RunKilledAfter(timed.Path, {"restore", archive}, -1);
  ASSERT_EQ(TreeOf(timed.Path), tree);
  int leftSeen = 0;
  for (int i = 0; i <= 20; ++i) {
    const long at = took * i / 20;
    SCOPED_TRACE("killed after " + std::to_string(at) + " us");
    e2e::TestDirectory target;
    RunKilledAfter(target.Path, {"restore", archive}, at);
    bool left = false;
    for (const auto& entry : fs::recursive_directory_iterator(target.Path))
      left = left || entry.path().filename().string().ends_with(".restoring");
    leftSeen += left;
    ExportRun again = Import(target.Path, {"restore", archive});
    ASSERT_EQ(again.Status, 0) << again.Err;
    // What the first run had put in place the second keeps aside: the
    // same bytes.
    auto restored = TreeOf(target.Path);
    for (auto it = restored.begin(); it != restored.end();) {
      const size_t aside = it->first.find(".before-restore");
      if (aside == std::string::npos) {
        ++it;
        continue;
      }
      std::string inPlace = it->first;
      inPlace.erase(aside, std::string_view(".before-restore").size());
      EXPECT_EQ(it->second, tree.at(inPlace)) << it->first;
      it = restored.erase(it);
    }
    EXPECT_EQ(restored, tree);
  }
  EXPECT_GT(leftSeen, 0);
  fs::remove(archive);
}

TEST(ImportLock, RefusedWhileTithoraIsLoggedOn) {
  e2e::TestDirectory installation;
  e2e::WriteInstallation(installation.Path);
  ASSERT_EQ(Export(installation.Path, {"backup", "-o", "before.tar.gz"}).Status, 0);
  e2e::Session session(e2e::TithoraIn(installation.Path));
  ASSERT_TRUE(e2e::LogOn(session, "pews"));
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  WriteText(installation.Path + "/people.csv", "Envelope Number,Last Name\n12,Smith\n");
  const std::vector<uint8_t> before = ReadBytes(installation.Path + "/TITHORA.DAT");

  ExportRun run = Import(installation.Path, {"accounts", "people.csv"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err,
            "tithora-import: the data files are in use by TITHORA.EXE or another tool: log off (or let it end) first\n");
  EXPECT_EQ(ReadBytes(installation.Path + "/TITHORA.DAT"), before);
  // Nor is a backup taken or put back meanwhile.
  EXPECT_EQ(Export(installation.Path, {"backup", "-o", "during.tar.gz"}).Status, 2);
  EXPECT_FALSE(fs::exists(installation.Path + "/during.tar.gz"));
  run = Import(installation.Path, {"restore", "before.tar.gz"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_FALSE(fs::exists(installation.Path + "/TITHORA.DAT.before-restore"));

  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText(e2e::kLogOnPrompt));
  run = Import(installation.Path, {"accounts", "people.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
}

}  // namespace
}  // namespace importer
