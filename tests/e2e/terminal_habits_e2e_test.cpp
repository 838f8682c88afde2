// TITHORA.EXE among the habits of terminal programs: the size it needs and
// the keys that leave a terminal too small, Ctrl-Z and fg, a click on what
// is meant, and the terminals it cannot use.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/exit_codes.h"
#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

constexpr const char* kTitle = "T I T H O R A";
constexpr int kTitleColumn = 34;
constexpr int kTitleRow = 7;

TEST(TerminalSize, At80x24TheMessageNamesBothSizesAndGrowingTheWindowBringsTheTitle) {
  TestDirectory program;
  WriteInstallation(program.Path);
  SessionOptions options = TithoraIn(program.Path);
  options.Rows = 24;
  Session session(options);
  ASSERT_TRUE(session.WaitForTextAt(1, 1, "Tithora needs at least 80x25; this terminal is 80x24. Enlarge it, or q quits."));
  EXPECT_FALSE(session.Capture().Contains(kTitle));

  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForTextAt(kTitleColumn, kTitleRow, kTitle));
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), host::kExitNormal);
}

// What the program writes to a terminal within the time.
std::string ReadFor(int fd, int milliseconds) {
  std::string out;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    pollfd input{fd, POLLIN, 0};
    if (poll(&input, 1, 50) <= 0) continue;
    char buffer[4096];
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    out.append(buffer, static_cast<size_t>(count));
  }
  return out;
}

// tmux does not take the window-size request, so this runs the program on
// a pseudo-terminal of the test's own, which records what it is sent, on
// the test's clock.
TEST(TerminalSize, ATooSmallTerminalIsAskedToGrowAndGivenItsSizeBackAtTheEnd) {
  TestDirectory program;
  WriteInstallation(program.Path);
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  int terminal = -1;
  pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(program.Path.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("HOME", program.Path.c_str(), 1);
    SetTestClock();
    execl(TITHORA_EXE, TITHORA_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string started = ReadFor(terminal, 1500);
  EXPECT_NE(started.find("\x1B[8;25;80t"), std::string::npos) << "asked for 80x25";
  EXPECT_NE(started.find("this terminal is 80x24"), std::string::npos);
  ASSERT_EQ(::write(terminal, "q", 1), 1);
  std::string ended = ReadFor(terminal, 1500);
  EXPECT_NE(ended.find("\x1B[8;24;80t"), std::string::npos) << "the old size given back";
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == host::kExitTerminalTooSmall) << status;
  close(terminal);
}

TEST(TerminalSize, QEscCtrlCAndAltXEndTheProgramWhileTheTerminalIsTooSmall) {
  for (std::string_view key : {"q", "Escape", "C-c", "M-x"}) {
    SCOPED_TRACE(std::string(key));
    TestDirectory program;
    WriteInstallation(program.Path);
    SessionOptions options = TithoraIn(program.Path);
    options.Rows = 24;
    Session session(options);
    ASSERT_TRUE(session.WaitForText("80x24"));
    session.Keys({key});
    EXPECT_EQ(session.WaitForExit(), host::kExitTerminalTooSmall);
    EXPECT_TRUE(session.TerminalGivenBack());
  }
}

TEST(Suspend, CtrlZStopsTheJobAndFgBringsTheSameScreenBack) {
  TestDirectory program;
  WriteInstallation(program.Path);
  SessionOptions options = TithoraIn(program.Path);
  options.InteractiveShell = true;
  Session session(options);
  ASSERT_TRUE(session.WaitForText("$ "));
  session.StartProgram();
  // In the middle of a task: the password prompt, a letter typed.
  ASSERT_TRUE(session.WaitForText(kLogOnPrompt));
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitForText(kPasswordPrompt));
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(std::string(kPasswordPrompt) + "\x0F"));
  Screen before = session.Capture();

  session.Keys({"C-z"});
  ASSERT_TRUE(session.WaitForText("Stopped"));
  PaneState stopped = session.State();
  EXPECT_FALSE(stopped.AlternateScreen);
  EXPECT_TRUE(stopped.CursorVisible);
  EXPECT_FALSE(stopped.MouseReporting);

  session.Type("fg");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText(kPasswordPrompt));
  // Every cell as before, its character and its colours.
  EXPECT_TRUE(session.WaitUntil([&](const Screen& s) { return s.Cells == before.Cells; },
                                "the screen as before:\n" + before.Dump()));

  // The task goes on where it was: the rest of the password logs on.
  session.Type("ews");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  EXPECT_TRUE(LogOffAndQuit(session));
}

// A left click as xterm reports it in the SGR encoding: the press and the
// release at a 1-based column and row.
std::string LeftClickAt(int column, int row) {
  std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\x1B[<0;" + at + "M\x1B[<0;" + at + "m";
}

TEST(Mouse, AClickOnAMenuItemRunsThatItemAndAClickBesideItDoesNothing) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "pews", "User Main Menu"));
  // The user menu opens on "eXit to DOS"; its items start on row 11.
  session.SendBytes(LeftClickAt(5, 12));  // on the background, left of the menu
  session.SendBytes(LeftClickAt(30, 12));  // "Display contribution analysis"
  ASSERT_TRUE(session.WaitForText("Number Of People Pledging"));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  EXPECT_TRUE(LogOffAndQuit(session));
}

TEST(UnusableTerminal, DumbAndUnknownTerminalsAreRefusedNamingTerm) {
  struct Case {
    std::string_view Term;
    std::string_view Message;
  };
  for (const Case& c : {Case{"dumb", "TITHORA.EXE needs a full-screen terminal: TERM=dumb cannot place the cursor"},
                        Case{"no-such-terminal", "TITHORA.EXE needs a full-screen terminal: TERM=no-such-terminal"}}) {
    SCOPED_TRACE(std::string(c.Term));
    TestDirectory program;
    WriteInstallation(program.Path);
    SessionOptions options = TithoraIn(program.Path);
    options.Term = c.Term;
    Session session(options);
    EXPECT_EQ(session.WaitForExit(), host::kExitTerminalUnusable);
    EXPECT_TRUE(session.WaitForText(c.Message));
  }
}

TEST(UnusableTerminal, WithoutAnAlternateScreenTheScreenIsClearedAtTheEnd) {
  TestDirectory program;
  WriteInstallation(program.Path);
  SessionOptions options = TithoraIn(program.Path);
  options.Term = "vt100";
  Session session(options);
  ASSERT_TRUE(session.WaitForText(kLogOnPrompt));
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), host::kExitNormal);
  EXPECT_TRUE(session.WaitUntil(
      [](const Screen& s) {
        for (int row = 1; row <= s.Rows; ++row)
          if (s.Row(row) != std::string(static_cast<size_t>(s.Columns), ' ')) return false;
        return true;
      },
      "an empty screen"));
}

}  // namespace
}  // namespace e2e
