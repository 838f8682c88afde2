// TITHORA.EXE on a real terminal: what it shows and in which colours, how it
// ends, and that it gives the terminal back.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/session.h"

namespace e2e {
namespace {

constexpr const char* kTitle = "T I T H O R A";
constexpr int kTitleColumn = 40 - 13 / 2;
constexpr int kTitleRow = 12;
constexpr const char* kSizeNeeded = "Tithora needs a terminal of at least 80 columns and 25 rows";

SessionOptions Tithora() {
  SessionOptions options;
  options.Program = TITHORA_EXE;
  return options;
}

TEST(TithoraTerminal, ShowsTheTitleInItsColoursAndEndsOnAKey) {
  Session session(Tithora());
  ASSERT_TRUE(session.WaitForTextAt(kTitleColumn, kTitleRow, kTitle));
  Screen screen = session.Capture();
  for (int column = kTitleColumn; column < kTitleColumn + 13; ++column) {
    EXPECT_EQ(screen.At(column, kTitleRow).Foreground, 14) << "column " << column;
    EXPECT_EQ(screen.At(column, kTitleRow).Background, 0) << "column " << column;
  }
  // The rest is cleared to light grey on black, black given as a colour of
  // its own and not left to the terminal.
  for (int row : {1, 12, 25}) {
    for (int column : {1, kTitleColumn - 1, 80}) {
      EXPECT_EQ(screen.At(column, row).Character, ' ');
      EXPECT_EQ(screen.At(column, row).Foreground, 7) << column << "," << row;
      EXPECT_EQ(screen.At(column, row).Background, 0) << column << "," << row;
    }
  }
  PaneState running = session.State();
  EXPECT_TRUE(running.AlternateScreen);
  EXPECT_TRUE(running.MouseReporting);

  session.Keys({"Enter"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalGivenBack());
  EXPECT_FALSE(session.Capture().Contains(kTitle));
}

TEST(TithoraTerminal, ASmallTerminalNamesTheSizeNeededUntilItIsLargeEnough) {
  SessionOptions options = Tithora();
  options.Columns = 70;
  options.Rows = 20;
  Session session(options);
  ASSERT_TRUE(session.WaitForTextAt(1, 1, kSizeNeeded));
  Screen small = session.Capture();
  EXPECT_FALSE(small.Contains(kTitle));
  for (int row = 2; row <= 20; ++row) EXPECT_EQ(small.Row(row), std::string(70, ' ')) << "row " << row;

  // A key typed meanwhile is not passed on: the program would end on it.
  session.Type("x");
  session.Resize(75, 30);  // wide enough in rows only
  ASSERT_TRUE(session.WaitUntil([](const Screen& s) { return s.Columns == 75; }, "the new size"));
  ASSERT_TRUE(session.WaitForTextAt(1, 1, kSizeNeeded));

  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForTextAt(kTitleColumn, kTitleRow, kTitle));
  EXPECT_FALSE(session.Capture().Contains(kSizeNeeded));
  EXPECT_FALSE(session.WaitForExit(300).has_value()) << "the key typed while too small was passed on";

  session.Keys({"Space"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalModesGivenBack());
}

TEST(TithoraTerminal, SigtermEndsTheProgramThroughItsExitPath) {
  Session session(Tithora());
  ASSERT_TRUE(session.WaitForText(kTitle));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(session.TerminalGivenBack());
}

TEST(TithoraTerminal, LosingTheTerminalEndsTheProgram) {
  Session session(Tithora());
  ASSERT_TRUE(session.WaitForText(kTitle));
  session.HangUp();
  EXPECT_EQ(session.WaitForExit(), 128 + SIGHUP) << "ended through the exit path, not killed";
}

TEST(TithoraTerminal, MonochromeTerminalShowsTheScreenWithoutColours) {
  SessionOptions options = Tithora();
  options.Term = "xterm-mono";
  Session session(options);
  ASSERT_TRUE(session.WaitForTextAt(kTitleColumn, kTitleRow, kTitle));
  Screen screen = session.Capture();
  // Yellow is a bright colour: bold, and no colour sent.
  const ScreenCell& title = screen.At(kTitleColumn, kTitleRow);
  EXPECT_TRUE(title.Bold);
  EXPECT_EQ(title.Foreground, -1);
  EXPECT_EQ(title.Background, -1);
  EXPECT_FALSE(title.Reverse);
  EXPECT_FALSE(screen.At(1, 1).Bold);

  session.Keys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
