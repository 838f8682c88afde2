// TITHORA.EXE printing to a CUPS queue of a private scheduler, whose
// printer the test plays: each print task arrives as one PDF whose text
// is the text the same task prints into LPT1; a stopped or missing queue
// is a printer that is not ready; Esc and Y leave no job.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "contributions/contributions_test_support.h"
#include "reports/reports_test_support.h"
#include "tests/e2e/e2e_test_support.h"
#include "tests/e2e/private_cups.h"
#include "tests/e2e/screen.h"

namespace reports::testing {
namespace {

namespace fs = std::filesystem;
using e2e::PrivateCups;
using e2e::Session;

// Drives the real program through terminal sessions against a private print scheduler and checks
// what reaches the queue. Each test builds a scheduler and a fresh installation, then names the
// queue in TITHORA.PRN or in TITHORA_PRINTER before the session starts. Keys walk the menus, and
// the session is logged off before the files left behind are examined. The text helpers bring a
// PDF and the bytes of LPT1 to one common form, so that the same task can be compared on both ways
// out.
const std::string kPrinterNotReady = "Printer not ready - abort (Y/N)? N";

// The lines that hold print, each with its runs of blanks made one: what
// pdftotext gives back of a page does not keep every blank.
std::vector<std::string> PrintedWords(const std::string& utf8Text) {
  std::vector<std::string> lines;
  std::istringstream in(utf8Text);
  std::string line;
  while (std::getline(in, line, '\n')) {
    std::string words;
    std::istringstream split(line);
    // Splitting at white space also drops the blanks that lead a line, so columns are not
    // compared: "   A    B" becomes "A B".
    for (std::string word; split >> word;) words += (words.empty() ? "" : " ") + word;
    // Empty lines are dropped, so the blank lines between two texts are not compared either.
    if (!words.empty()) lines.push_back(words);
  }
  return lines;
}

std::string PdfText(const std::string& pdf, const std::string& directory) {
  // The name begins with neither prefix that JobFiles looks for, so this copy is not counted as a
  // job file. Each call overwrites it.
  const std::string path = directory + "/job.pdf";
  { std::ofstream(path, std::ios::binary) << pdf; }
  std::string text;
  // The stream above is a temporary, so the file is closed and complete before pdftotext opens it.
  // The last "-" sends the text to the pipe. The path stands in single quotes and must hold none
  // itself.
  FILE* pipe = ::popen(("pdftotext -layout '" + path + "' -").c_str(), "r");
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

std::string LpText(const std::string& cp437) {
  std::string lines;
  // CR, LF and FF each become a line end. CR LF therefore gives an extra empty line, which
  // PrintedWords drops, and a form feed cannot join the last line of a page to the first of the
  // next.
  for (char c : cp437) lines += (c == '\r' || c == '\n' || c == '\f') ? "\n" : e2e::Cp437ToUtf8(std::string(1, c));
  return lines;
}

// Two accounts, one of a name beyond ASCII (ü is 129 in the PC set).
void InstallTwoAccounts(const std::string& directory) {
  e2e::WriteInstallation(directory);
  // A hex escape takes in every hex digit that follows it; the "l" and "r" after \x81 are none, so
  // each escape stays one byte.
  store::AccountRecord first = Contributor("1", "M\x81ller", "J\x81rgen", "1 Main St", "Springfield", "IL", "62701");
  store::Pledge(first.GeneralFund) = 10;
  store::Gift(first.GeneralFund, 1) = 25;
  store::AccountRecord second = Contributor("2", "Jones", "Mary");
  store::Gift(second.BuildingFund, 51) = 7.5;
  contributions::testing::AddAccountsIn(directory, {first, second});
}

// As the supervisor: the analysis, then the statements of every account;
// printed(n) tells when n tasks have printed.
void PrintAnalysisAndStatements(Session& session, const std::function<bool(int)>& printed) {
  // A failed ASSERT leaves only this helper, not the test that called it; the caller's own checks
  // still run afterwards.
  ASSERT_TRUE(e2e::LogOnTo(session, "organ", "Supervisory Menu"));
  session.Type("p");
  ASSERT_TRUE(session.WaitUntil([&](const e2e::Screen&) { return printed(1); }, "the analysis printed"));
  // The menu must be back before the next key: the printer layer drops other keys while it prints,
  // so an early "s" could be lost.
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  session.Type("s");
  ASSERT_TRUE(session.WaitForTextAt(30, 8, "PRINTING STATEMENTS"));
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitUntil([&](const e2e::Screen&) { return printed(2); }, "the statements printed"));
  // The output can be complete while the dialog still stands; the log-off keys must not go to the
  // dialog.
  ASSERT_TRUE(session.WaitUntil([](const e2e::Screen& s) { return !s.Contains("PRINTING STATEMENTS"); },
                                "the dialog gone"));
  ASSERT_TRUE(e2e::LogOffAndQuit(session));
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that is not there gives an empty text, which lets a caller poll for LPT1 before the
  // program has created it.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> JobFiles(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    // rfind from position 0 is a test of the prefix. It catches the numbered PDF files and the
    // spool files alike.
    if (name.rfind("PRINT", 0) == 0 || name.rfind("TITHORA-SPOOL", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST(PrinterQueue, EachPrintTaskArrivesAsOnePdfOfItsPages) {
  PrivateCups cups;
  ASSERT_EQ(cups.Problem(), "");
  e2e::TestDirectory program;
  InstallTwoAccounts(program.Path);
  { std::ofstream(program.Path + "/TITHORA.PRN") << PrivateCups::kQueue << "\n"; }
  // Private like the data files beside it, so that no privacy notice comes first.
  fs::permissions(program.Path + "/TITHORA.PRN", fs::perms::owner_read | fs::perms::owner_write);
  {
    Session session(e2e::TithoraIn(program.Path));
    PrintAnalysisAndStatements(session, [&](int tasks) { return cups.Jobs().size() >= static_cast<size_t>(tasks); });
  }
  // The wait inside the session asks for at least two jobs; this asks for exactly two, after the
  // program has ended.
  ASSERT_EQ(cups.Jobs().size(), 2u);
  EXPECT_FALSE(fs::exists(program.Path + "/LPT1") && fs::file_size(program.Path + "/LPT1") > 0);
  EXPECT_EQ(JobFiles(program.Path), std::vector<std::string>{}) << "no job file is left";

  // The same tasks into LPT1.
  fs::remove(program.Path + "/TITHORA.PRN");
  {
    Session session(e2e::TithoraIn(program.Path));
    PrintAnalysisAndStatements(session, [&](int tasks) {
      std::string text = FileText(program.Path + "/LPT1");
      // The count runs over the whole file, so the second task is met at the first form feed after
      // the analysis; the wait for the dialog to go covers the rest.
      return std::count(text.begin(), text.end(), '\f') >= tasks;
    });
  }
  const std::string lpt1 = FileText(program.Path + "/LPT1");
  // Without a form feed find gives npos, and npos + 1 wraps to 0, which the next check catches.
  // Otherwise the analysis keeps its own form feed.
  const size_t analysisEnd = lpt1.find('\f') + 1;
  ASSERT_GT(analysisEnd, 0u);

  const std::vector<std::string> jobs = cups.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  for (const std::string& job : jobs) EXPECT_EQ(job.substr(0, 5), "%PDF-");
  EXPECT_EQ(PrintedWords(PdfText(jobs[0], program.Path)), PrintedWords(LpText(lpt1.substr(0, analysisEnd))));
  const std::string statements = PdfText(jobs[1], program.Path);
  EXPECT_EQ(PrintedWords(statements), PrintedWords(LpText(lpt1.substr(analysisEnd))));
  // The comparison above would also pass if both sides lost the same letter; this asks for the
  // name itself in UTF-8.
  EXPECT_NE(statements.find("Jürgen Müller"), std::string::npos) << statements;
}

TEST(PrinterQueue, AStoppedOrMissingQueueIsNotReadyAndYesAbandonsTheTask) {
  PrivateCups cups;
  ASSERT_EQ(cups.Problem(), "");
  ASSERT_TRUE(cups.Run(std::string("cupsdisable ") + PrivateCups::kQueue));
  for (const char* queue : {PrivateCups::kQueue, "NO_SUCH_QUEUE"}) {
    SCOPED_TRACE(queue);
    e2e::TestDirectory program;
    InstallTwoAccounts(program.Path);
    ::setenv("TITHORA_PRINTER", queue, 1);
    // The session starts after the variable is set, because a running process does not see later
    // changes in its parent's environment.
    Session session(e2e::TithoraIn(program.Path));
    ASSERT_TRUE(e2e::LogOnTo(session, "pews", "User Main Menu"));
    session.Type("p");
    ASSERT_TRUE(session.WaitForTextAt(39, 13, kPrinterNotReady));
    session.Type("y");
    ASSERT_TRUE(session.WaitForText("User Main Menu"));
    EXPECT_FALSE(session.Capture().Contains("Printing Contribution Analysis"));
    ASSERT_TRUE(e2e::LogOffAndQuit(session));
    ::unsetenv("TITHORA_PRINTER");
    EXPECT_EQ(JobFiles(program.Path), std::vector<std::string>{});
  }
  std::string queued;
  // A disabled CUPS queue can still accept jobs and hold them. Such a job would not reach the
  // printer, so the list of waiting jobs is asked as well.
  ASSERT_TRUE(cups.Run("lpstat -o", &queued));
  EXPECT_EQ(queued, "");
  EXPECT_TRUE(cups.Jobs().empty());
}

// A scheduler that takes requests of 4 KB at most answers the questions
// about the queue but refuses every job.
TEST(PrinterQueue, ARefusedJobIsToldAndItsPdfKept) {
  PrivateCups cups("MaxRequestSize 4k\n");
  ASSERT_EQ(cups.Problem(), "");
  e2e::TestDirectory program;
  InstallTwoAccounts(program.Path);
  ::setenv("TITHORA_PRINTER", PrivateCups::kQueue, 1);
  Session session(e2e::TithoraIn(program.Path));
  ASSERT_TRUE(e2e::LogOnTo(session, "pews", "User Main Menu"));
  session.Type("p");
  // The directory is fresh, so the first free number is 001.
  ASSERT_TRUE(session.WaitForText("PRINTER REFUSED THE JOB - KEPT AS PRINT001.PDF"));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitUntil([](const e2e::Screen& s) { return !s.Contains("PRINTER REFUSED"); }, "the box gone"));
  ASSERT_TRUE(e2e::LogOffAndQuit(session));
  ::unsetenv("TITHORA_PRINTER");
  // The list must match exactly: the PDF stays, but no spool file beside it.
  EXPECT_EQ(JobFiles(program.Path), std::vector<std::string>{"PRINT001.PDF"});
  EXPECT_NE(PdfText(FileText(program.Path + "/PRINT001.PDF"), program.Path).find("CONTRIBUTION ANALYSIS"),
            std::string::npos);
  EXPECT_TRUE(cups.Jobs().empty());
}

TEST(PrinterQueue, EscAndYesLeaveNoJob) {
  PrivateCups cups;
  ASSERT_EQ(cups.Problem(), "");
  e2e::TestDirectory program;
  e2e::WriteInstallation(program.Path);
  // Enough statements that the run is still going when Esc comes.
  std::vector<store::AccountRecord> accounts;
  for (int i = 1; i <= 9999; ++i) accounts.push_back(Contributor(std::to_string(i), "Member"));
  contributions::testing::AddAccountsIn(program.Path, accounts);
  ::setenv("TITHORA_PRINTER", PrivateCups::kQueue, 1);
  Session session(e2e::TithoraIn(program.Path));
  ASSERT_TRUE(e2e::LogOnTo(session, "organ", "Supervisory Menu"));
  session.Type("s");
  ASSERT_TRUE(session.WaitForTextAt(30, 8, "PRINTING STATEMENTS"));
  session.Keys({"F10"});
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForTextAt(41, 14, "Cancel Printing(Y/N)? "));
  session.Type("y");
  ASSERT_TRUE(session.WaitUntil([](const e2e::Screen& s) { return !s.Contains("PRINTING STATEMENTS"); },
                                "the dialog gone"));
  ASSERT_TRUE(e2e::LogOffAndQuit(session));
  ::unsetenv("TITHORA_PRINTER");
  std::string queued;
  ASSERT_TRUE(cups.Run("lpstat -o", &queued));
  EXPECT_EQ(queued, "");
  ::usleep(500000);
  // A job already on its way would leave the waiting list before it reached the printer; the half
  // second gives it time to show up here.
  EXPECT_TRUE(cups.Jobs().empty());
  EXPECT_EQ(JobFiles(program.Path), std::vector<std::string>{});
}

}  // namespace
}  // namespace reports::testing
