// Statements and labels on a real terminal: a range of statements printed
// into LPT1 after a stop number that no account has was refused, a cancel
// while the printer (a pipe that nobody empties) is busy, after which
// nothing more comes, and labels printed from the user's menu.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "contributions/contributions_test_support.h"
#include "reports/reports_test_support.h"
#include "shell/config.h"
#include "store/store_test_support.h"
#include "tests/e2e/e2e_test_support.h"

namespace reports::testing {
namespace {

using e2e::Screen;
using e2e::Session;

// The date line of a statement printed on the sessions' date.
const std::string kDateLine = PrintedLine({{9, "Statement of Contributions Effective Tuesday December 22, 2026"}});

// An installation of the church of the tests whose account files hold the
// accounts before the program starts.
void InstallWithAccounts(const std::string& directory, const std::vector<store::AccountRecord>& accounts) {
  e2e::WriteInstallation(directory);
  const std::string configName = directory + "/" + shell::kConfigFileName;
  std::vector<uint8_t> bytes = store::testing::ReadBytes(configName);
  // The fixed-size span below requires exactly this many bytes, so the size is checked before it
  // is built.
  ASSERT_EQ(bytes.size(), shell::kConfigRecordSize);
  shell::ConfigRecord config = shell::DecodeConfig(std::span<const uint8_t, shell::kConfigRecordSize>(bytes));
  SetTestChurch(config);
  // The existing configuration is emptied and written again as one whole record, now with the test
  // church in it.
  int fd = ::open(configName.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(shell::WriteConfigRecord(fd, config));
  ::close(fd);
  contributions::testing::AddAccountsIn(directory, accounts);
}

::testing::AssertionResult StartStatements(Session& session) {
  ::testing::AssertionResult menu = e2e::LogOnTo(session, "organ", "Supervisory Menu");
  // The failed result is handed on as it is, so the calling test reports the log-on step and not a
  // missing dialog.
  if (!menu) return menu;
  session.Type("s");
  // Row 8 is the title row of the range dialog; finding the title there shows that the dialog is
  // up before further keys are sent.
  return session.WaitForTextAt(30, 8, "PRINTING STATEMENTS");
}

::testing::AssertionResult DialogGone(Session& session, std::string_view title = "PRINTING STATEMENTS") {
  // The dialog stays up while printing runs, so its title leaving the screen marks the end of the
  // run, whether completed or cancelled.
  return session.WaitUntil([&](const Screen& s) { return !s.Contains(title); }, "the dialog gone");
}

// Drives the dialog through a refusal and a corrected range, then compares the printer file byte
// for byte.
TEST(Statements, ARangeIsPrintedIntoLpt1AfterARefusedStopNumber) {
  e2e::TestDirectory program;
  store::AccountRecord baker = Contributor("5", "Baker", "Mary", "22 Oak Ave", "Springfield", "IL", "62704");
  // Pledges are weekly amounts: 13 weeks of 10 make the $130.00 of a quarter and 52 weeks the
  // $520.00 of the total; 5 a week gives $65.00 and $260.00.
  store::Pledge(baker.GeneralFund) = 10;
  store::Pledge(baker.BuildingFund) = 5;
  store::Gift(baker.GeneralFund, 1) = 10;
  // The 51st Sunday of 2026 is December 20, two days before the session's date, so this gift
  // counts; the 52nd is December 27. The fourth quarter therefore shows $15.25 and not $115.25.
  store::Gift(baker.GeneralFund, 51) = 15.25;
  store::Gift(baker.GeneralFund, 52) = 100;  // next Sunday: not yet
  store::Gift(baker.BuildingFund, 30) = 7.5;
  // The accounts are added out of number order on purpose of the check: the dialog must still
  // offer 5 and 40, the ends of the number index.
  InstallWithAccounts(program.Path, {Contributor("40", "Young", "Al"), baker,
                                     Contributor("12", "Smith", "John", "1 Main St", "Springfield", "IL", "62701")});
  Session session(e2e::TithoraIn(program.Path));
  ASSERT_TRUE(StartStatements(session));
  ASSERT_TRUE(session.WaitForTextAt(54, 10, "5"));
  // The field has four positions, and those the number leaves free show the filler 0xFA.
  EXPECT_EQ(session.Capture().Text(54, 11, 4), "40\xFA\xFA");

  // Enter goes from the first number, left at 5, to the last number.
  session.Keys({"Enter"});
  session.Type("99");
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitForTextAt(27, 14, "    INVALID STOP NUMBER    "));
  // A key ends the notice at once instead of after its five seconds, and the key help it covered
  // must come back.
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForTextAt(27, 14, "Press F10 To Start Printing"));
  EXPECT_EQ(session.Capture().Text(54, 11, 4), "99\xFA\xFA") << "the form keeps what was typed";
  session.Keys({"Enter"});
  // With 12 as the stop number the range holds accounts 5 and 12, so account 40 must be absent
  // from the output.
  session.Type("12");
  session.Keys({"F10"});
  ASSERT_TRUE(DialogGone(session));
  // The program has ended before LPT1 is read, so the file holds everything it printed.
  ASSERT_TRUE(e2e::LogOffAndQuit(session));

  const std::string bakerText =
      StatementHead(kDateLine, "5", "Mary Baker", "22 Oak Ave", "Springfield, IL 62704") +
      Lines({
          PrintedLine({{6, "1st Quarter"}, {20, Amount("$130.00")}, {35, Amount("$10.00")}, {50, Amount("$65.00")},
                  {65, Amount("$0.00")}}),
          PrintedLine({{6, "2nd Quarter"}, {20, Amount("$130.00")}, {35, Amount("$0.00")}, {50, Amount("$65.00")},
                  {65, Amount("$0.00")}}),
          PrintedLine({{6, "3rd Quarter"}, {20, Amount("$130.00")}, {35, Amount("$0.00")}, {50, Amount("$65.00")},
                  {65, Amount("$7.50")}}),
          PrintedLine({{6, "4th Quarter"}, {20, Amount("$130.00")}, {35, Amount("$15.25")}, {50, Amount("$65.00")},
                  {65, Amount("$0.00")}}),
          "\r\n",
          PrintedLine({{6, "Total"}, {20, Amount("$520.00")}, {35, Amount("$25.25")}, {50, Amount("$260.00")},
                  {65, Amount("$7.50")}}),
      });
  // Smith has neither pledges nor gifts, so his quarters and his total are the same row of zeros
  // under different labels.
  auto nothing = [](const char* label) {
    return PrintedLine({{6, label}, {20, Amount("$0.00")}, {35, Amount("$0.00")}, {50, Amount("$0.00")},
                   {65, Amount("$0.00")}});
  };
  const std::string smithText =
      StatementHead(kDateLine, "12", "John Smith", "1 Main St", "Springfield, IL 62701") +
      Lines({nothing("1st Quarter"), nothing("2nd Quarter"), nothing("3rd Quarter"), nothing("4th Quarter"), "\r\n",
             nothing("Total")});
  std::vector<uint8_t> printed = store::testing::ReadBytes(program.Path + "/LPT1");
  // Three line ends separate the two statements, and the form feed comes once, after the last.
  EXPECT_EQ(std::string(printed.begin(), printed.end()), bakerText + "\r\n\r\n\r\n" + smithText + "\r\f");
}

// Everything the pipe holds now, without waiting.
std::string Drain(int fd) {
  // The descriptor must be non-blocking: read then gives -1 on an empty pipe, or 0 when no writer
  // is left, and either ends the loop. A blocking one would wait here while the program holds the
  // pipe open.
  std::string text;
  std::array<char, 4096> buffer;
  for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) text.append(buffer.data(), n);
  return text;
}

TEST(Statements, ACancelWhileThePrinterIsBusyStopsTheOutput) {
  e2e::TestDirectory program;
  std::vector<store::AccountRecord> accounts;
  // A hundred statements are more than the pipe takes in, so the printer becomes busy well before
  // the last account.
  for (int i = 1; i <= 100; ++i) accounts.push_back(Contributor(std::to_string(i), "Member"));
  InstallWithAccounts(program.Path, accounts);
  const std::string device = program.Path + "/LPT1";
  // The pipe must stand under the printer's name before the session starts, so that the program
  // finds it as LPT1.
  ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer, and the program that writes has not
  // started yet.
  int reader = ::open(device.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  Session session(e2e::TithoraIn(program.Path));
  ASSERT_TRUE(StartStatements(session));
  session.Keys({"F10"});
  // The pipe is full once what it holds stops growing for half a second.
  int held = 0, steady = 0;
  // Ten equal readings 50 ms apart make the half second; 400 rounds limit the wait to about 20
  // seconds.
  for (int wait = 0; wait < 400 && steady < 10; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int now = 0;
    // FIONREAD counts the waiting bytes without taking them out, so measuring does not make room
    // in the pipe.
    ASSERT_EQ(::ioctl(reader, FIONREAD, &now), 0);
    // An empty pipe does not count as steady, or the time before the first byte would pass for a
    // busy printer.
    steady = now > 0 && now == held ? steady + 1 : 0;
    held = now;
  }
  ASSERT_EQ(steady, 10) << "the printer stays busy with " << held << " bytes in the pipe";
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForTextAt(41, 14, "Cancel Printing(Y/N)? "));
  session.Type("y");
  ASSERT_TRUE(DialogGone(session));
  // Emptying the pipe also makes room again, so output that wrongly went on after the cancel could
  // now arrive and be caught by the second Drain.
  std::string printed = Drain(reader);
  ASSERT_TRUE(e2e::LogOffAndQuit(session));
  const std::string after = Drain(reader);
  ::close(reader);

  EXPECT_LT(after.size(), 300u) << "at most the step the full pipe refused";
  printed += after;
  // The account has just a last name, so the separators of the empty parts remain: a blank before
  // the name, and a comma with two blanks for city, state and zip.
  const std::string head = StatementHead(kDateLine, "1", " Member", "", ",  ");
  EXPECT_EQ(printed.substr(0, head.size()), head) << "the first statement as it begins";
  size_t statements = 0;
  for (size_t at = printed.find("Envelope Number "); at != std::string::npos;
       at = printed.find("Envelope Number ", at + 1))
    ++statements;
  // More than one heading shows that printing was well under way when it was cancelled, fewer than
  // 100 that it did not run to the end.
  EXPECT_GT(statements, 1u);
  EXPECT_LT(statements, 100u) << "the printing stopped in the middle";
}

// Takes the same dialog from the user's menu and accepts its default range, 5 to 12, which covers
// both accounts.
TEST(Labels, TheUserPrintsARowOfLabels) {
  e2e::TestDirectory program;
  InstallWithAccounts(program.Path, {Contributor("12", "Smith", "John", "1 Main St", "Springfield", "IL", "62701"),
                                     Contributor("5", "Baker", "Mary", "22 Oak Ave", "Shelbyville", "IL", "")});
  Session session(e2e::TithoraIn(program.Path));
  ASSERT_TRUE(e2e::LogOnTo(session, "pews", "User Main Menu"));
  session.Type("l");
  ASSERT_TRUE(session.WaitForTextAt(30, 8, "PRINT MAILING LABELS"));
  session.Keys({"F10"});
  ASSERT_TRUE(DialogGone(session, "PRINT MAILING LABELS"));
  ASSERT_TRUE(e2e::LogOffAndQuit(session));

  // Two labels stand side by side, at columns 3 and 29, in number order. "Springfield, IL 62701"
  // would be 21 characters and appears as 20, the city losing its last letter; Baker's line has no
  // zip and keeps its 11-letter city whole.
  const std::string expected = Lines({
                                   PrintedLine({{3, "5"}, {29, "12"}}),
                                   PrintedLine({{3, "Mary Baker"}, {29, "John Smith"}}),
                                   PrintedLine({{3, "22 Oak Ave"}, {29, "1 Main St"}}),
                                   PrintedLine({{3, "Shelbyville, IL "}, {29, "Springfiel, IL 62701"}}),
                                   "\r\n",
                                   "\r\n",
                               }) +
                               "\r\f";
  std::vector<uint8_t> printed = store::testing::ReadBytes(program.Path + "/LPT1");
  EXPECT_EQ(std::string(printed.begin(), printed.end()), expected);
}

}  // namespace
}  // namespace reports::testing
