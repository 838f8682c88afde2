// The contribution analysis printed by the real TITHORA.EXE in tmux: into
// LPT1 as a regular file, into a named pipe whose reader falls behind (and
// a cancel there), and into a named pipe without a reader.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "contributions/contributions_test_support.h"
#include "reports/reports_test_support.h"
#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

// Two accounts on 22 December 2026, Sunday 51 of 52: a gift after the
// current Sunday counts in no figure.
void InstallTwoAccounts(const std::string& directory) {
  WriteInstallation(directory);
  store::AccountRecord first = contributions::testing::Account("1", "Smith", "John");
  store::Pledge(first.GeneralFund) = 10;
  store::Gift(first.GeneralFund, 1) = 25;
  store::AccountRecord second = contributions::testing::Account("2", "Jones", "Mary");
  store::Pledge(second.BuildingFund) = 5;
  store::Gift(second.BuildingFund, 51) = 7.5;
  store::Gift(second.BuildingFund, 52) = 100;
  contributions::testing::AddAccountsIn(directory, {first, second});
}

std::string ExpectedPage(const std::string& churchName = "*** CHURCH DATA NOT SET ***") {
  return reports::testing::AnalysisPage(churchName, "Tuesday December 22, 2026",
                                        {{{"           1", "           1"},
                                          {"           1", "           1"},
                                          {"     $520.00", "     $260.00"},
                                          {"     $510.00", "     $255.00"},
                                          {"      $25.00", "       $7.50"},
                                          {"      $25.00", "       $0.00"},
                                          {"       $0.00", "       $0.00"},
                                          {"       $0.00", "       $0.00"},
                                          {"       $0.00", "       $7.50"},
                                          {"      $10.00", "       $5.00"},
                                          {"       $0.49", "       $0.15"}}});
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadAvailable(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
  return text;
}

testing::AssertionResult ChoosePrint(Session& session) {
  session.Type("p");
  return session.WaitForTextAt(24, 8, "Printing Contribution Analysis");
}

void LogOffAndExit(Session& session) {
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  ASSERT_TRUE(LogOffAndQuit(session));
}

const std::string kPrinterNotReady = "Printer not ready - abort (Y/N)? N";

TEST(PrintAnalysis, APageIsAppendedToTheFileLpt1) {
  TestDirectory program;
  InstallTwoAccounts(program.Path);
  { std::ofstream(program.Path + "/LPT1") << "before"; }
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "pews", "User Main Menu"));
  session.Type("p");
  const std::string expected = "before" + ExpectedPage();
  ASSERT_TRUE(session.WaitUntil(
      [&](const Screen&) { return FileText(program.Path + "/LPT1").size() >= expected.size(); }, "the page in LPT1"));
  LogOffAndExit(session);
  EXPECT_EQ(FileText(program.Path + "/LPT1"), expected);
}

// A full disk (here the file-size limit) while printing into LPT1 ends the
// program with 101, and the line on the standard error says why.
TEST(PrintAnalysis, AFullDiskEndsWith101AndSaysWhyOnTheStandardError) {
  TestDirectory program;
  InstallTwoAccounts(program.Path);
  // 4,096 bytes: the account files fit, the page after what LPT1 holds
  // does not.
  { std::ofstream(program.Path + "/LPT1") << std::string(4000, 'x'); }
  SessionOptions options = TithoraIn(program.Path);
  options.FileSizeLimitBlocks = 8;
  Session session(options);
  ASSERT_TRUE(LogOnTo(session, "pews", "User Main Menu"));
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(" Error Number: 101 "));
  EXPECT_EQ(SkipExitWait(session), 101);
  EXPECT_TRUE(session.WaitForText("TITHORA.EXE: cannot print to LPT1 (" + program.Path + "/LPT1): File too large"));
}

TEST(PrintAnalysis, TheChurchNameSetInTheRunHeadsThePage) {
  TestDirectory program;
  InstallTwoAccounts(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "organ", "Supervisory Menu"));
  session.Type("m");
  ASSERT_TRUE(session.WaitForText("Maintenance Menu"));
  session.Type("c");
  ASSERT_TRUE(session.WaitForTextAt(33, 7, " CHURCH DATA "));
  session.Keys({"M-d"});
  session.Type("Grace Chapel");
  ASSERT_TRUE(session.WaitForTextAt(18, 9, "Grace Chapel"));
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitUntil(
      [](const Screen& s) { return !s.Contains(" CHURCH DATA ") && !s.Contains("Maintenance Menu"); },
      "back in the supervisory menu"));
  session.Type("p");
  const std::string expected = ExpectedPage("Grace Chapel");
  ASSERT_TRUE(session.WaitUntil(
      [&](const Screen&) { return FileText(program.Path + "/LPT1").size() >= expected.size(); }, "the page in LPT1"));
  EXPECT_EQ(FileText(program.Path + "/LPT1"), expected);
}

TEST(PrintAnalysis, EscAndYesWhileTheReaderFallsBehindEndThePageThere) {
  TestDirectory program;
  InstallTwoAccounts(program.Path);
  const std::string pipe = program.Path + "/LPT1";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A pipe of one page with room for 300 bytes: the program finds it full.
  int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
  int filler = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  const std::string fill(4096 - 300, 'f');
  ASSERT_EQ(::write(filler, fill.data(), fill.size()), static_cast<ssize_t>(fill.size()));

  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "pews", "User Main Menu"));
  ASSERT_TRUE(ChoosePrint(session));
  ASSERT_TRUE(session.WaitForTextAt(24, 12, "Press Esc to halt"));
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForTextAt(41, 14, "Cancel Printing(Y/N)? N"));
  session.Type("y");
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  EXPECT_FALSE(session.Capture().Contains("Printing Contribution Analysis"));
  // The page is one write of less than 4 KB, which a pipe takes whole or
  // not at all: with room for 300 bytes it takes nothing and the printer is
  // busy; once it has room again, no more than that write follows.
  std::string received = ReadAvailable(reader);
  ASSERT_EQ(received, fill);
  LogOffAndExit(session);
  std::string printed = ReadAvailable(reader);
  EXPECT_LE(printed.size(), 4096u);
  EXPECT_EQ(printed, ExpectedPage().substr(0, printed.size()));
  ::close(filler);
  ::close(reader);
}

TEST(PrintAnalysis, APipeWithoutReaderAsksAndAReaderStartedLaterGetsThePage) {
  TestDirectory program;
  InstallTwoAccounts(program.Path);
  const std::string pipe = program.Path + "/LPT1";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "pews", "User Main Menu"));
  ASSERT_TRUE(ChoosePrint(session));
  ASSERT_TRUE(session.WaitForTextAt(39, 13, kPrinterNotReady));
  session.Type("n");  // asked again
  ASSERT_TRUE(session.WaitForTextAt(39, 13, kPrinterNotReady));
  session.Type("y");
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  EXPECT_FALSE(session.Capture().Contains("Printing Contribution Analysis"));

  int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  session.Type("p");  // the printer is ready now: the page goes at once
  std::string received;
  ASSERT_TRUE(session.WaitUntil(
      [&](const Screen&) {
        received += ReadAvailable(reader);
        return received.size() >= ExpectedPage().size();
      },
      "the page through the pipe"));
  EXPECT_EQ(received, ExpectedPage());
  LogOffAndExit(session);
  ::close(reader);
}

}  // namespace
}  // namespace e2e
