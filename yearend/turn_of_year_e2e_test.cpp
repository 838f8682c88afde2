// The turn of the year with the real TITHORA.EXE in tmux, the clock set by
// libfaketime: gifts entered in December; in January the notice and the
// refusal of entry, the old year's statements, the new year begun and the
// old one kept; the kept year read back by tithora-export and by the
// program through its data path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>
#include <string>

#include "contributions/contributions_test_support.h"
#include "export/export_test_support.h"
#include "store/account_files.h"
#include "store/kept_year.h"
#include "store/records_year.h"
#include "store/store_test_support.h"
#include "tests/e2e/e2e_test_support.h"

namespace yearend {
namespace {

namespace fs = std::filesystem;
using e2e::Session;

// Takes one installation in a temporary directory through several runs of the program, each with
// its own clock, so whatever one run passes to the next goes through the files on disk. The runs
// must keep their order: the gifts are entered first, the statements are printed before the
// clearing, and the kept folder exists only after it. Each step waits for a text on the screen
// before it types, because keys sent early could reach the wrong window. The four bytes below are
// what an empty envelope number field shows, so waiting for them also proves that the field was
// cleared.
const std::string kEmptyNumber(4, '\xFA');

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, so the searches
// in it fail as ordinary expectations.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Logs on; the notice of the records' year names both years, and a key
// passes it.
::testing::AssertionResult LogOnPastTheNotice(Session& session, std::string_view password, std::string_view menu) {
  ::testing::AssertionResult logOn = e2e::LogOn(session, password);
  // The first step that fails is returned as it is, so the caller's assertion reports that step
  // rather than a later timeout.
  if (!logOn) return logOn;
  ::testing::AssertionResult notice = session.WaitForText("RECORDS OF 2026");
  if (!notice) return notice;
  if (!session.Capture().Contains("The records are of 2026, today is in 2027."))
    return ::testing::AssertionFailure() << session.Capture().Dump();
  session.Keys({"Space"});
  return session.WaitForText(menu);
}

// From the Supervisory Menu: "begin a new Year", gifts only, confirmed;
// the line that names the kept folder until a key; back at the menu.
::testing::AssertionResult BeginTheNewYear(Session& session) {
  for (const auto& [key, awaited] : {std::pair{"m", "Maintenance Menu"}, std::pair{"y", "NEW YEAR SETUP MENU"},
                                     std::pair{"c", "Continue (Y/N)?"}, std::pair{"y", "Year kept in"}}) {
    session.Type(key);
    ::testing::AssertionResult shown = session.WaitForText(awaited);
    if (!shown) return shown;
  }
  session.Keys({"Space"});  // the line stands until a key
  ::testing::AssertionResult gone =
      session.WaitUntil([](const e2e::Screen& s) { return !s.Contains("Year kept in"); }, "window gone");
  if (!gone) return gone;
  return session.WaitForText("Supervisory Menu");
}

// An ASSERT here leaves only this function, so the caller wraps the call in
// ASSERT_NO_FATAL_FAILURE to stop the whole test.
void EnterInDecember(const std::string& program) {
  Session session(e2e::TithoraIn(program, "2026-12-27 10:00:00"));
  ASSERT_TRUE(e2e::LogOnTo(session, "pews", "User Main Menu"));
  EXPECT_FALSE(session.Capture().Contains("RECORDS OF"));
  session.Type("c");
  ASSERT_TRUE(session.WaitForTextAt(26, 10, "Enter Envelope Number: " + kEmptyNumber));
  EXPECT_TRUE(session.Capture().Contains("ADD CONTRIBUTIONS FOR 12/27/26, Sunday 52"));
  session.Type("7");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(16, 13, "General Fund:"));
  // Enter moves on from the General Fund to the next amount and F10 ends the entry, so envelope 7
  // gets 40.00 and 2.50 for Sunday 52.
  session.Type("40");
  session.Keys({"Enter"});
  session.Type("2.5");
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitForTextAt(26, 10, "Enter Envelope Number: " + kEmptyNumber));
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  ASSERT_TRUE(e2e::LogOffAndQuit(session));
}

TEST(TurnOfTheYear, DecembersGiftsKeptPrintedAndExportedAfterTheNewYear) {
  e2e::TestDirectory program;
  e2e::WriteInstallation(program.Path);
  store::AccountRecord smith = contributions::testing::Account("7", "Smith", "John");
  store::Gift(smith.GeneralFund, 1) = 10;
  contributions::testing::AddAccountsIn(program.Path, {smith});
  ASSERT_NO_FATAL_FAILURE(EnterInDecember(program.Path));

  {
    // 10 January 2027: the user is told, and entry is refused.
    Session session(e2e::TithoraIn(program.Path, "2027-01-10 10:00:00"));
    ASSERT_TRUE(LogOnPastTheNotice(session, "pews", "User Main Menu"));
    session.Type("c");
    ASSERT_TRUE(session.WaitForText("RECORDS OF 2026 - NO ENTRY FOR 2027 - SEE SUPERVISOR"));
    session.Keys({"Space"});
    ASSERT_TRUE(session.WaitUntil([](const e2e::Screen& s) { return !s.Contains("NO ENTRY"); }, "the box gone"));
    EXPECT_FALSE(session.Capture().Contains("ADD CONTRIBUTIONS"));
    ASSERT_TRUE(e2e::LogOffAndQuit(session));
  }
  {
    // The supervisor prints the statements of 2026, then begins 2027.
    Session session(e2e::TithoraIn(program.Path, "2027-01-10 10:00:00"));
    ASSERT_TRUE(LogOnPastTheNotice(session, "organ", "Supervisory Menu"));
    session.Type("s");
    ASSERT_TRUE(session.WaitForTextAt(30, 8, "PRINTING STATEMENTS"));
    session.Keys({"F10"});
    ASSERT_TRUE(session.WaitUntil([](const e2e::Screen& s) { return !s.Contains("PRINTING STATEMENTS"); },
                                  "the statements printed"));
    ASSERT_TRUE(BeginTheNewYear(session));
    ASSERT_TRUE(e2e::LogOffAndQuit(session));
  }
  const std::string printed = FileText(program.Path + "/LPT1");
  EXPECT_NE(printed.find("Statement of Contributions Effective Sunday December 27, 2026"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("$50.00"), std::string::npos) << "the whole year's gifts: " << printed;

  // The old year kept whole, the new one begun.
  EXPECT_EQ(store::ReadRecordsYear(program.Path + "/"), 2027);
  EXPECT_EQ(store::ReadRecordsYear(program.Path + "/Y2026/"), 2026);
  std::vector<uint8_t> kept = store::testing::ReadBytes(program.Path + "/Y2026/TITHORA.DAT");
  EXPECT_EQ(kept.size(), fs::file_size(program.Path + "/TITHORA.DAT"));

  exporter::testing::ExportRun years = exporter::testing::RunExport(program.Path, {"years"});
  ASSERT_EQ(years.Status, 0) << years.Err;
  EXPECT_NE(years.Out.find("2027  current         1          0.00           0.00\n"), std::string::npos) << years.Out;
  EXPECT_NE(years.Out.find("2026  Y2026           1         50.00           2.50\n"), std::string::npos) << years.Out;

  exporter::testing::ExportRun sundays = exporter::testing::RunExport(program.Path, {"--year", "2026", "sundays"});
  ASSERT_EQ(sundays.Status, 0) << sundays.Err;
  EXPECT_NE(sundays.Out.find("52,2026-12-27,1,1,40.00,2.50,42.50"), std::string::npos) << sundays.Out;
  exporter::testing::ExportRun fromFolder =
      exporter::testing::RunExport(program.Path + "/Y2026", {"sundays"});
  ASSERT_EQ(fromFolder.Status, 0) << fromFolder.Err;
  EXPECT_EQ(fromFolder.Out, sundays.Out);

  {
    // The program reads the kept year through its data path, and writes
    // nothing there.
    Session session(e2e::TithoraIn(program.Path, "2027-01-10 10:00:00"));
    ASSERT_TRUE(e2e::LogOnTo(session, "organ", "Supervisory Menu"));
    EXPECT_FALSE(session.Capture().Contains("RECORDS OF"));
    session.Type("m");
    ASSERT_TRUE(session.WaitForText("Maintenance Menu"));
    session.Type("p");
    ASSERT_TRUE(session.WaitForText("New Data File Path"));
    session.Type("Y2026\\");
    session.Keys({"Enter"});
    // The kept year's files are taken up at once, as at a log-on.
    ASSERT_TRUE(session.WaitForText("This is the kept year 2026: its files are only read."));
    EXPECT_TRUE(session.Capture().Contains("to the data directory of the program (an empty path)"));
    session.Keys({"Space"});
    ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
    session.Keys({"Escape"});
    ASSERT_TRUE(session.WaitForText(e2e::kLogOnPrompt));
    ASSERT_TRUE(e2e::LogOn(session, "organ"));
    ASSERT_TRUE(session.WaitForText("This is the kept year 2026: its files are only read."));
    session.Keys({"Space"});
    ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
    session.Type("c");
    ASSERT_TRUE(session.WaitForText("KEPT YEAR 2026 - READ ONLY"));
    session.Keys({"Space"});
    ASSERT_TRUE(session.WaitUntil([](const e2e::Screen& s) { return !s.Contains("READ ONLY"); }, "the box gone"));
    ASSERT_TRUE(e2e::LogOffAndQuit(session));
  }
  EXPECT_EQ(store::testing::ReadBytes(program.Path + "/Y2026/TITHORA.DAT"), kept);
}

// Every file of a directory (not its folders) but the printer LPT1, which
// the program opens at its start: its bytes and its time.
using DirectoryFiles = std::map<std::string, std::pair<std::string, fs::file_time_type>>;

DirectoryFiles FilesOf(const std::string& directory) {
  DirectoryFiles files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    if (entry.is_regular_file() && entry.path().filename() != "LPT1")
      files[entry.path().filename().string()] = {FileText(entry.path().string()), entry.last_write_time()};
  return files;
}

// The names of the files made, removed, written or touched since before.
std::string ChangedFiles(const DirectoryFiles& before, const DirectoryFiles& after) {
  std::string changed;
  for (const auto& [name, file] : after) {
    auto was = before.find(name);
    if (was == before.end()) changed += name + " made; ";
    else if (was->second.first != file.first) changed += name + " written; ";
    else if (was->second.second != file.second) changed += name + " touched; ";
  }
  for (const auto& [name, file] : before)
    if (!after.contains(name)) changed += name + " removed; ";
  return changed;
}

// Without its year file the records' year is unknown: the user's log-on
// says so, refuses Sunday entry and changes no file; the export refuses the
// directory; the supervisor gives the year, and a damaged file is kept.
TEST(TurnOfTheYear, AnUnknownYearIsNeverGuessedInSilence) {
  e2e::TestDirectory program;
  e2e::InstallationOptions options;
  options.RecordsYear = 0;
  e2e::WriteInstallation(program.Path, options);
  store::AccountRecord smith = contributions::testing::Account("1", "Smith", "John");
  store::Gift(smith.GeneralFund, 1) = 10;
  contributions::testing::AddAccountsIn(program.Path, {smith});
  const auto before = FilesOf(program.Path);
  {
    Session session(e2e::TithoraIn(program.Path, "2027-01-04 10:00:00"));
    ASSERT_TRUE(e2e::LogOn(session, "pews"));
    ASSERT_TRUE(session.WaitForText("TITHORA.YR MISSING - RECORDS' YEAR UNKNOWN"));
    EXPECT_TRUE(session.Capture().Contains("Sunday entry is refused until the supervisor logs on"));
    session.Keys({"Space"});
    ASSERT_TRUE(session.WaitForText("User Main Menu"));
    session.Type("c");
    ASSERT_TRUE(session.WaitForText("RECORDS' YEAR UNKNOWN - SEE SUPERVISOR"));
    session.Keys({"Space"});
    ASSERT_TRUE(session.WaitUntil([](const e2e::Screen& s) { return !s.Contains("SEE SUPERVISOR"); }, "box gone"));
    EXPECT_FALSE(session.Capture().Contains("ADD CONTRIBUTIONS"));
    ASSERT_TRUE(e2e::LogOffAndQuit(session));
  }
  EXPECT_EQ(ChangedFiles(before, FilesOf(program.Path)), "") << "a log-on that changes nothing changes no file";

  exporter::testing::ExportRun missing = exporter::testing::RunExport(program.Path, {"sundays"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("TITHORA.YR MISSING - RECORDS' YEAR UNKNOWN"), std::string::npos) << missing.Err;
  store::testing::WriteBytes(program.Path + "/TITHORA.YR", {'a', 'b', 'c', 'd'});
  fs::permissions(program.Path + "/TITHORA.YR", fs::perms::owner_read | fs::perms::owner_write);
  exporter::testing::ExportRun damaged = exporter::testing::RunExport(program.Path, {"sundays"});
  EXPECT_EQ(damaged.Status, 1);
  EXPECT_NE(damaged.Err.find("TITHORA.YR DAMAGED - RECORDS' YEAR UNKNOWN"), std::string::npos) << damaged.Err;
  EXPECT_TRUE(damaged.Out.empty()) << damaged.Out;

  {
    Session session(e2e::TithoraIn(program.Path, "2027-01-04 10:00:00"));
    ASSERT_TRUE(e2e::LogOn(session, "organ"));
    ASSERT_TRUE(session.WaitForText("TITHORA.YR DAMAGED - RECORDS' YEAR UNKNOWN"));
    ASSERT_TRUE(session.WaitForText("Records' year: "));
    session.Type("2026");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitForText("The records are of 2026, today is in 2027."));
    session.Keys({"Space"});
    ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
    ASSERT_TRUE(e2e::LogOffAndQuit(session));
  }
  EXPECT_EQ(FileText(program.Path + "/TITHORA.YR"), "2026");
  EXPECT_EQ(FileText(program.Path + "/OLDYEAR.YR"), "abcd");

  // With the year certain, a log-on that changes nothing still changes no file.
  const auto certain = FilesOf(program.Path);
  {
    Session session(e2e::TithoraIn(program.Path, "2027-01-04 10:00:00"));
    ASSERT_TRUE(LogOnPastTheNotice(session, "pews", "User Main Menu"));
    ASSERT_TRUE(e2e::LogOffAndQuit(session));
  }
  EXPECT_EQ(ChangedFiles(certain, FilesOf(program.Path)), "");
  exporter::testing::ExportRun sundays = exporter::testing::RunExport(program.Path, {"sundays"});
  ASSERT_EQ(sundays.Status, 0) << sundays.Err;
  EXPECT_NE(sundays.Out.find("1,2026-01-04,1,0,10.00,0.00,10.00"), std::string::npos) << sundays.Out;
}

// The data path set to another installation in the session: the index
// repair and the new year that follow work on that installation's files
// alone, and the first installation is left byte for byte as it was.
TEST(TurnOfTheYear, ATaskAfterANewDataPathWorksOnThatPathsFilesAlone) {
  e2e::TestDirectory program;
  e2e::WriteInstallation(program.Path);
  store::AccountRecord smith = contributions::testing::Account("7", "Smith", "John");
  store::Gift(smith.GeneralFund, 1) = 10;
  contributions::testing::AddAccountsIn(program.Path, {smith});
  const std::string chapel = program.Path + "/CHAPEL";
  fs::create_directory(chapel);
  fs::permissions(chapel, fs::perms::owner_all);
  e2e::WriteInstallation(chapel);
  fs::remove(chapel + "/TITHORA.CFG");
  store::AccountRecord jones = contributions::testing::Account("3", "Jones", "Mary");
  store::Gift(jones.GeneralFund, 1) = 25;
  store::AccountRecord brown = contributions::testing::Account("4", "Brown", "Alan");
  contributions::testing::AddAccountsIn(chapel, {jones, brown});
  const auto first = FilesOf(program.Path);
  const std::string chapelData = FileText(chapel + "/TITHORA.DAT");
  {
    Session session(e2e::TithoraIn(program.Path, "2027-01-04 10:00:00"));
    ASSERT_TRUE(LogOnPastTheNotice(session, "organ", "Supervisory Menu"));
    session.Type("m");
    ASSERT_TRUE(session.WaitForText("Maintenance Menu"));
    session.Type("p");
    ASSERT_TRUE(session.WaitForText("New Data File Path"));
    session.Type("CHAPEL\\");
    session.Keys({"Enter"});
    // The new path's files are opened and checked at once, as at a log-on.
    ASSERT_TRUE(session.WaitForText("The records are of 2026, today is in 2027."));
    session.Keys({"Space"});
    ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
    session.Type("m");
    ASSERT_TRUE(session.WaitForText("Maintenance Menu"));
    session.Type("r");
    ASSERT_TRUE(session.WaitForText("Press any key....."));
    EXPECT_TRUE(session.Capture().Contains("Successful completion....."));
    session.Keys({"Space"});
    ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
    ASSERT_TRUE(BeginTheNewYear(session));
    ASSERT_TRUE(e2e::LogOffAndQuit(session));
  }
  // The configuration names the new path; every other file of the first
  // installation is as it was, and nothing was kept there.
  DirectoryFiles after = FilesOf(program.Path);
  after.erase("TITHORA.CFG");
  DirectoryFiles before = first;
  before.erase("TITHORA.CFG");
  EXPECT_EQ(ChangedFiles(before, after), "");
  EXPECT_TRUE(store::KeptYearFolders(program.Path + "/").empty());
  // The chapel's year kept byte for byte, and its own accounts cleared.
  EXPECT_EQ(FileText(chapel + "/Y2026/TITHORA.DAT"), chapelData);
  EXPECT_EQ(store::ReadRecordsYear(chapel + "/"), 2027);
  // Read through the configuration, which names the chapel now: its own
  // two accounts, cleared, and its kept year with its own gifts.
  exporter::testing::ExportRun accounts = exporter::testing::RunExport(program.Path, {"accounts"});
  ASSERT_EQ(accounts.Status, 0) << accounts.Err;
  EXPECT_NE(accounts.Out.find("Jones"), std::string::npos) << accounts.Out;
  EXPECT_NE(accounts.Out.find("Brown"), std::string::npos) << accounts.Out;
  EXPECT_EQ(accounts.Out.find("Smith"), std::string::npos) << accounts.Out;
  exporter::testing::ExportRun kept = exporter::testing::RunExport(program.Path, {"--year", "2026", "sundays"});
  ASSERT_EQ(kept.Status, 0) << kept.Err;
  EXPECT_NE(kept.Out.find("1,2026-01-04,1,0,25.00,0.00,25.00"), std::string::npos) << kept.Out;
}

// The lines of a system-call trace from the first that holds text on.
size_t LineWith(const std::vector<std::string>& lines, const std::vector<std::string>& parts, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i) {
    bool all = true;
    for (const std::string& part : parts) all = all && lines[i].find(part) != std::string::npos;
    if (all) return i;
  }
  return std::string::npos;
}

// "Done....." reaches the terminal only after the new data file and the
// new year's file are renamed into place and the directory is committed,
// as the program's own system calls show.
TEST(TurnOfTheYear, DoneIsDrawnOnlyOnceTheNewYearIsOnTheDisk) {
  e2e::TestDirectory program, tools;
  e2e::WriteInstallation(program.Path);
  contributions::testing::AddAccountsIn(program.Path, {contributions::testing::Account("7", "Smith", "John")});
  const std::string trace = tools.Path + "/trace", wrapper = tools.Path + "/traced";
  e2e::SessionOptions options = e2e::TithoraIn(program.Path, "2027-01-04 10:00:00");
  {
    std::ofstream script(wrapper);
    script << "#!/bin/sh\nexec strace -f -qq -s 4096 -o '" << trace
           << "' -e trace=write,rename,renameat,renameat2,fsync,fdatasync '" << options.Program << "' \"$@\"\n";
  }
  fs::permissions(wrapper, fs::perms::owner_all);
  options.Program = wrapper;
  {
    Session session(options);
    ASSERT_TRUE(LogOnPastTheNotice(session, "organ", "Supervisory Menu"));
    ASSERT_TRUE(BeginTheNewYear(session));
    ASSERT_TRUE(e2e::LogOffAndQuit(session));
  }
  std::vector<std::string> lines;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const size_t dataRenamed = LineWith(lines, {"rename", "TEMPFUND.DBF", "TITHORA.DAT"});
  const size_t yearRenamed = LineWith(lines, {"rename", "TEMPYEAR.YR", "TITHORA.YR"});
  const size_t done = LineWith(lines, {"write(", "Done....."});
  ASSERT_NE(dataRenamed, std::string::npos) << FileText(trace);
  ASSERT_NE(yearRenamed, std::string::npos);
  ASSERT_NE(done, std::string::npos);
  EXPECT_LT(dataRenamed, yearRenamed);
  EXPECT_LT(yearRenamed, done);
  // The directory committed after the last rename, before the word.
  const size_t committed = LineWith(lines, {"fsync("}, yearRenamed);
  EXPECT_LT(committed, done);
  EXPECT_EQ(store::ReadRecordsYear(program.Path + "/"), 2027);
}

}  // namespace
}  // namespace yearend
