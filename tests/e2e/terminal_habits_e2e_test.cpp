// TITHORA.EXE among the habits of terminal programs: the size it needs and
// the keys that leave a terminal too small, Ctrl-Z and fg, a lone Esc, a
// click on what is meant and the mouse turned off, and the terminals it
// cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/exit_codes.h"
#include "tests/e2e/e2e_test_support.h"
#include "tests/e2e/own_terminal.h"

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

OwnTerminalOptions OwnTerminalFor(const std::string& programDirectory) {
  OwnTerminalOptions options;
  options.Program = TITHORA_EXE;
  options.WorkDirectory = programDirectory;
  return options;
}

// tmux takes no window-size request, so these run the program on a
// pseudo-terminal of the test's own, which records what it is sent and
// takes the size the test gives it: the size asked for (the terminal
// honours the request), another one (the user resizes the window), or none
// (the terminal ignores the request).  The old size is asked back only
// while the window is still the size the program asked for.
TEST(TerminalSize, ATooSmallWindowIsAskedToGrowAndGivenBackOnlyWhileItIsTheSizeAsked) {
  struct Case {
    std::string_view What;
    std::vector<std::pair<int, int>> Sizes;  // columns, rows, one after the other
    std::string_view Quit;
    int ExitCode;
    bool GivenBack;
  };
  const Case cases[] = {
      {"the request honoured", {{80, 25}}, "\x1Bx", host::kExitNormal, true},
      {"then enlarged by the user", {{80, 25}, {120, 40}}, "\x1Bx", host::kExitNormal, false},
      {"then shrunk by the user", {{80, 25}, {80, 24}}, "q", host::kExitTerminalTooSmall, false},
      {"the request ignored", {}, "q", host::kExitTerminalTooSmall, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.What));
    TestDirectory program;
    WriteInstallation(program.Path);
    OwnTerminalOptions options = OwnTerminalFor(program.Path);
    options.Rows = 24;
    OwnTerminal terminal(options);
    ASSERT_TRUE(terminal.WaitForOutput("this terminal is 80x24"));
    EXPECT_NE(terminal.Written().find("\x1B[8;25;80t"), std::string::npos) << "asked for 80x25";
    for (auto [columns, rows] : c.Sizes) {
      size_t mark = terminal.Written().size();
      terminal.Resize(columns, rows);
      ASSERT_TRUE(terminal.WaitForOutput(rows >= 25 ? "T I T H O R A" : "this terminal is 80x24", mark));
    }
    size_t beforeQuit = terminal.Written().size();
    terminal.Send(c.Quit);
    EXPECT_EQ(terminal.WaitForExit(), c.ExitCode);
    std::string ended = terminal.Written().substr(beforeQuit);
    EXPECT_EQ(ended.find("\x1B[8;24;80t") != std::string::npos, c.GivenBack) << "the old size asked back";
    EXPECT_EQ(ended.find("\x1B[8;"), ended.find("\x1B[8;24;80t")) << "no other size asked for";
  }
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

// A terminal that holds a lone Esc sends it on its own and nothing after
// it for a while: after the Esc delay it is Esc, and a letter after it is a
// key of its own (not Alt with the letter, which would quit at the title).
// ESCDELAY sets the delay, as for the terminal libraries.
TEST(Esc, ALoneEscIsEscAfterTheDelayThatEscdelaySets) {
  struct Case {
    std::string_view EscDelay;  // empty: not set
    bool Quits;                 // Esc, a pause of 300 ms, x: taken for Alt X
  };
  for (const Case& c : {Case{"", false}, Case{"100", false}, Case{"3000", true}}) {
    SCOPED_TRACE("ESCDELAY=" + std::string(c.EscDelay));
    TestDirectory program;
    WriteInstallation(program.Path);
    OwnTerminalOptions options = OwnTerminalFor(program.Path);
    if (!c.EscDelay.empty()) options.Environment = {{"ESCDELAY", std::string(c.EscDelay)}};
    OwnTerminal terminal(options);
    ASSERT_TRUE(terminal.WaitForOutput(std::string(kLogOnPrompt)));
    terminal.ReadFor(200);
    terminal.Send("\x1B");
    terminal.ReadFor(300);
    terminal.Send("x");
    if (c.Quits) {
      EXPECT_EQ(terminal.WaitForExit(), host::kExitNormal);
      continue;
    }
    size_t mark = terminal.Written().size();
    terminal.Send("\x1B[21~");  // F10
    ASSERT_TRUE(terminal.WaitForOutput(std::string(kPasswordPrompt), mark)) << "Esc then x left the title";
  }
}

// Mouse reporting is on where terminfo knows a mouse, unless TITHORA_MOUSE
// is off.
TEST(Mouse, TithoraMouseOffLeavesMouseReportingOff) {
  for (std::string_view setting : {"", "off", "OFF"}) {
    SCOPED_TRACE("TITHORA_MOUSE=" + std::string(setting));
    TestDirectory program;
    WriteInstallation(program.Path);
    OwnTerminalOptions options = OwnTerminalFor(program.Path);
    if (!setting.empty()) options.Environment = {{"TITHORA_MOUSE", std::string(setting)}};
    OwnTerminal terminal(options);
    ASSERT_TRUE(terminal.WaitForOutput(std::string(kLogOnPrompt)));
    EXPECT_EQ(terminal.Written().find("\x1B[?1000h") != std::string::npos, setting.empty());
    terminal.Send("\x1Bx");
    EXPECT_EQ(terminal.WaitForExit(), host::kExitNormal);
  }
}

// A Latin-1 locale of the test's own (localedef into a directory, LOCPATH
// pointing there): no root needed, nothing of the machine's changed.
// Empty when the machine cannot make one.
std::string MakeLatin1Locale(const std::string& directory) {
  std::string command = "localedef -i en_US -f ISO-8859-1 '" + directory + "/en_US.ISO-8859-1' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? directory : "";
}

// A terminal in Latin-1: ü arrives as the one byte 0xFC, is stored as the
// PC character set has it, and is shown as 0xFC again; the euro sign's
// neighbour ¤ (0xA4), which the PC set lacks, is refused with the beep.
TEST(Locale, ALatin1TerminalTypesAndShowsUmlauts) {
  TestDirectory program;
  WriteInstallation(program.Path);
  TestDirectory locales;
  if (MakeLatin1Locale(locales.Path).empty()) GTEST_SKIP() << "localedef cannot make a Latin-1 locale here";
  OwnTerminalOptions options = OwnTerminalFor(program.Path);
  options.Locale = "en_US.ISO-8859-1";
  options.Environment = {{"LOCPATH", locales.Path}};
  OwnTerminal terminal(options);
  ASSERT_TRUE(terminal.WaitForOutput(std::string(kLogOnPrompt)));
  terminal.Send("\x1B[21~");  // F10
  ASSERT_TRUE(terminal.WaitForOutput("Enter Password"));
  terminal.Send("organ\r");
  ASSERT_TRUE(terminal.WaitForOutput("Supervisory Menu"));
  terminal.Send("n");
  ASSERT_TRUE(terminal.WaitForOutput("ADD NEW ACCOUNT"));
  terminal.ReadFor(200);
  size_t typed = terminal.Written().size();
  terminal.Send("M\xFC\xA4ller\r12");
  terminal.ReadFor(500);
  EXPECT_EQ(std::count(terminal.Written().begin() + static_cast<long>(typed), terminal.Written().end(), '\x07'), 1)
      << "one beep, for the currency sign";
  terminal.Send("\x1B[21~");  // F10 adds the account
  terminal.ReadFor(300);
  terminal.Send("\x1B");
  ASSERT_TRUE(terminal.WaitForOutput("Supervisory Menu", typed));
  size_t browse = terminal.Written().size();
  terminal.Send("b");
  ASSERT_TRUE(terminal.WaitForOutput("BROWSE ACCOUNTS", browse));
  EXPECT_TRUE(terminal.WaitForOutput("M\xFCller", browse)) << "the stored name in Latin-1";
  terminal.Send("\x1B");
  ASSERT_TRUE(terminal.WaitForOutput("Supervisory Menu", browse));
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
