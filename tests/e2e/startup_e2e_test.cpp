// Start-up of TITHORA.EXE: the clock check, the configuration file, and the
// texts of the exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

// The exit text stands centred on row 12 in yellow on red.
testing::AssertionResult ShowsExitText(Session& session, const std::string& text) {
  // Columns count from 1, and the halving drops the remainder: the 26 characters of " Error: DOS
  // Clock Not Set " begin at 40 - 13 = 27 and end at 52.
  int column = 40 - static_cast<int>(text.size()) / 2;
  testing::AssertionResult shown = session.WaitForTextAt(column, 12, text);
  if (!shown) return shown;
  Screen screen = session.Capture();
  // The blanks at both ends belong to the text, so their cells must carry the colours too.
  for (int c = column; c < column + static_cast<int>(text.size()); ++c) {
    if (screen.At(c, 12).Foreground != 14 || screen.At(c, 12).Background != 4)
      return testing::AssertionFailure() << "column " << c << " is not yellow on red\n" << screen.Dump();
  }
  return testing::AssertionSuccess();
}

// Ending with 252, not 254, in the empty directory shows that the clock is checked before the
// configuration is looked for; the round with an installation shows that the date alone is enough
// to refuse.
TEST(StartUp, AClockThatWasNeverSetEndsWith252EvenWithoutTheConfiguration) {
  for (bool withConfig : {false, true}) {
    TestDirectory program;
    if (withConfig) WriteInstallation(program.Path);
    Session session(TithoraIn(program.Path, "1980-01-01 08:00:00"));
    EXPECT_TRUE(ShowsExitText(session, " Error: DOS Clock Not Set "));
    EXPECT_EQ(SkipExitWait(session), 252);
  }
}

// The first date accepted: one day after the refused one, at the same hour.
TEST(StartUp, TheSecondOfJanuary1980Starts) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path, "1980-01-02 08:00:00"));
  EXPECT_TRUE(session.WaitForText("Today is Wednesday January 2, 1980"));
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(StartUp, AMissingConfigurationEndsWith254) {
  TestDirectory program;
  Session session(TithoraIn(program.Path));
  EXPECT_TRUE(ShowsExitText(session, " Error: TITHORA.CFG File Missing "));
  EXPECT_EQ(SkipExitWait(session), 254);
  // Once the terminal is given back, the line on the standard error says
  // why, with the host path.
  EXPECT_TRUE(session.WaitForText("TITHORA.EXE: cannot open TITHORA.CFG (" + session.WorkDirectory()));
}

// A raw Escape of the path would clear the screen the line is shown on.
TEST(StartUp, TheEndLineShowsTheControlCharactersOfItsPath) {
  TestDirectory program;
  std::string folder = program.Path + "/gifts\x1b[2J\a";
  // create_directory returns false for a folder that already exists, so this also proves the
  // folder new.
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  Session session(TithoraIn(folder));
  EXPECT_TRUE(ShowsExitText(session, " Error: TITHORA.CFG File Missing "));
  // In caret notation Escape becomes ^[ and the bell ^G; the second bracket is the path's own,
  // from [2J.
  EXPECT_EQ(SkipExitWait(session), 254);
  // The line wraps in the 80 columns: its start and the shown characters.
  EXPECT_TRUE(session.WaitForText("TITHORA.EXE: cannot open TITHORA.CFG (" + program.Path + "/gifts^[[2J^G/"));
  // This earlier line would be gone if the path's Escape sequence had reached the terminal raw.
  EXPECT_TRUE(session.WaitForText("e2e: before the program")) << "the screen was not cleared";
}

TEST(StartUp, APipeInThePlaceOfTheConfigurationIsRefusedAtOnce) {
  TestDirectory program;
  // Opening a named pipe to read normally blocks until a writer comes, and none does here: a plain
  // open would hang before any exit text.
  ASSERT_EQ(::mkfifo((program.Path + "/TITHORA.CFG").c_str(), 0600), 0);
  Session session(TithoraIn(program.Path));
  EXPECT_TRUE(ShowsExitText(session, " Error: TITHORA.CFG File Missing "));
  EXPECT_EQ(SkipExitWait(session), 254);
  EXPECT_TRUE(session.WaitForText("a regular file (a named pipe, a device or a socket is in its place)"));
}

TEST(StartUp, AShortConfigurationEndsWithErrorNumber100) {
  TestDirectory program;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program starts.
  std::ofstream(program.Path + "/TITHORA.CFG") << std::string(100, 'x');
  Session session(TithoraIn(program.Path));
  EXPECT_TRUE(ShowsExitText(session, " Error Number: 100 "));
  EXPECT_EQ(SkipExitWait(session), 100);
  EXPECT_TRUE(session.WaitForText("TITHORA.EXE: TITHORA.CFG (" + program.Path + "/TITHORA.CFG) is damaged"));
}

TEST(StartUp, TheBackgroundSlidesInUnderTheTitleScreen) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  // The capture is a single snapshot, so rows 23 to 25 must be complete once the prompt shows.
  ASSERT_TRUE(session.WaitForText(kLogOnPrompt));
  Screen screen = session.Capture();
  // Both edges and the middle stand for the whole width.
  for (int column : {1, 40, 80}) {
    EXPECT_EQ(screen.At(column, 23).Character, 176);
    EXPECT_EQ(screen.At(column, 24).Character, 196);
    EXPECT_EQ(screen.At(column, 24).Foreground, 2);
  }
  std::string notice = "Tithora - contribution records.  F1 Help";
  // The notice has 40 characters, so it is read from column 20 to 59, centred like the exit texts.
  EXPECT_EQ(screen.Text(40 - static_cast<int>(notice.size()) / 2, 25, static_cast<int>(notice.size())), notice);
  // Column 40 falls inside the notice, on the last "o" of "contribution".
  EXPECT_EQ(screen.At(40, 25).Foreground, 3);
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
