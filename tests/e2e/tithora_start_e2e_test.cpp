// TITHORA.EXE on a real terminal: the screen in its colours, the size it
// needs, monochrome terminals, and ends by signal or lost terminal, each
// giving the terminal back.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "host/exit_codes.h"
#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

constexpr const char* kTitle = "T I T H O R A";
constexpr int kTitleColumn = 34;  // centred between columns 20 and 60
constexpr int kTitleRow = 7;
constexpr const char* kSizeNeeded = "Needs 80x25, this is 70x20; q quits";

TEST(TithoraTerminal, ShowsTheTitleScreenInItsColoursAndGivesTheTerminalBack) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(session.WaitForTextAt(kTitleColumn, kTitleRow, kTitle));
  Screen screen = session.Capture();
  for (int column = kTitleColumn; column < kTitleColumn + 13; ++column) {
    EXPECT_EQ(screen.At(column, kTitleRow).Foreground, 3) << "column " << column;
    EXPECT_EQ(screen.At(column, kTitleRow).Background, 4) << "column " << column;
  }
  // The background: light shade red on black, black sent as a colour of its
  // own and not left to the terminal.
  EXPECT_EQ(screen.At(1, 1).Character, 176);
  EXPECT_EQ(screen.At(1, 1).Foreground, 4);
  EXPECT_EQ(screen.At(1, 1).Background, 0);
  PaneState running = session.State();
  EXPECT_TRUE(running.AlternateScreen);

  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalGivenBack());
}

TEST(TithoraTerminal, ASmallTerminalNamesTheSizeNeededUntilItIsLargeEnough) {
  TestDirectory program;
  WriteInstallation(program.Path);
  SessionOptions options = TithoraIn(program.Path);
  options.Columns = 70;
  options.Rows = 20;
  Session session(options);
  ASSERT_TRUE(session.WaitForTextAt(1, 1, kSizeNeeded));
  Screen small = session.Capture();
  EXPECT_FALSE(small.Contains(kTitle));
  for (int row = 2; row <= 20; ++row) EXPECT_EQ(small.Row(row), std::string(70, ' ')) << "row " << row;

  // F10 typed meanwhile is not passed on: the title screen would ask for
  // the password.
  session.Keys({"F10"});
  session.Resize(75, 30);  // wide enough in rows only
  ASSERT_TRUE(session.WaitUntil([](const Screen& s) { return s.Columns == 75; }, "the new size"));
  ASSERT_TRUE(session.WaitForTextAt(1, 1, "Needs 80x25, this is 75x30; q quits"));

  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForTextAt(kTitleColumn, kTitleRow, kTitle));
  EXPECT_FALSE(session.Capture().Contains("Needs 80x25"));
  EXPECT_FALSE(session.WaitForText(kPasswordPrompt, 300)) << "the key typed while too small was passed on";

  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalModesGivenBack());
}

TEST(TithoraTerminal, SigtermEndsTheProgramThroughItsExitPath) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "pews", "User Main Menu"));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(session.TerminalGivenBack());
}

TEST(TithoraTerminal, LosingTheTerminalEndsTheProgram) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(session.WaitForText(kTitle));
  session.HangUp();
  EXPECT_EQ(session.WaitForExit(), 128 + SIGHUP) << "ended through the exit path, not killed";
}

// The ends that are no failure (a lost terminal, SIGTERM, a quit at the
// too-small message) flush and close the account files and remove the mark
// of index changes: the next log-on rebuilds nothing.  A kill leaves the
// mark, and the next log-on rebuilds the indexes.
TEST(TithoraTerminal, NormalEndsLeaveNoIndexRebuildBehind) {
  struct Case {
    const char* What;
    std::function<void(Session&)> End;
    int Status;  // -1: killed, no status awaited
    bool MarkLeft;
  };
  const Case cases[] = {
      {"SIGHUP", [](Session& s) { s.HangUp(); }, 128 + SIGHUP, false},
      {"SIGTERM", [](Session& s) { s.Signal(SIGTERM); }, 128 + SIGTERM, false},
      {"Esc at the too-small message",
       [](Session& s) {
         s.Resize(75, 25);
         ASSERT_TRUE(s.WaitForTextAt(1, 1, "Needs 80x25, this is 75x25; q quits"));
         s.Keys({"Escape"});
       },
       host::kExitTerminalTooSmall, false},
      {"SIGKILL", [](Session& s) { s.Signal(SIGKILL); }, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TestDirectory program;
    WriteInstallation(program.Path);
    const std::string mark = program.Path + "/TITHORA.CHG";
    {
      Session session(TithoraIn(program.Path));
      ASSERT_TRUE(LogOnTo(session, "organ", "Supervisory Menu"));
      ASSERT_TRUE(AddSmithWithEnvelope12(session));
      ASSERT_TRUE(session.WaitUntil([&](const Screen&) { return std::filesystem::exists(mark); }, "TITHORA.CHG made"));
      c.End(session);
      if (c.Status >= 0) {
        EXPECT_EQ(session.WaitForExit(), c.Status);
      } else {
        session.WaitForExit();
      }
    }
    EXPECT_EQ(std::filesystem::exists(mark), c.MarkLeft);
    Session session(TithoraIn(program.Path));
    ASSERT_TRUE(LogOn(session, "organ"));
    if (c.MarkLeft) {
      ASSERT_TRUE(session.WaitForText("REBUILDING INDEX FILES"));
      ASSERT_TRUE(session.WaitForText("Press any key....."));
      session.Keys({"Space"});
      ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
    } else {
      ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
      EXPECT_FALSE(session.Capture().Contains("REBUILDING INDEX FILES"));
    }
    session.Type("b");
    ASSERT_TRUE(session.WaitForText("Smith"));
  }
}

TEST(TithoraTerminal, MonochromeTerminalShowsTheMonochromeScheme) {
  TestDirectory program;
  WriteInstallation(program.Path);
  SessionOptions options = TithoraIn(program.Path);
  options.Term = "xterm-mono";
  Session session(options);
  ASSERT_TRUE(session.WaitForTextAt(kTitleColumn, kTitleRow, kTitle));
  Screen screen = session.Capture();
  // Black text on light grey: reverse video, no colour sent.
  const ScreenCell& title = screen.At(kTitleColumn, kTitleRow);
  EXPECT_TRUE(title.Reverse);
  EXPECT_EQ(title.Foreground, -1);
  EXPECT_EQ(title.Background, -1);
  EXPECT_FALSE(screen.At(1, 1).Reverse);

  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
