// Log-on, the menus and the check of the account files, on a real terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

// Drives the program through a terminal session and compares the screen, cell by cell or by its
// texts, with what a user should see. Each test writes its own installation, starts a session on
// it, sends keys and checks the exit code at the end. Keys act with a delay, so a test waits for a
// text or a highlight before it captures the screen or sends keys that depend on it. The tests
// cover the title screen, the two log-on levels with their menus, and the check of the account
// files that follows the log-on.
constexpr const char* kUserPassword = "pews";
// Both passwords repeat the defaults of InstallationOptions, so a changed default has to be
// changed here too.
constexpr const char* kSupervisorPassword = "organ";

// In screen order from row 11 down, one item a row. The texts are compared character by character,
// so their spelling and capitals must stay as the program shows them.
const std::vector<std::string> kUserItems = {"add Contributions", "Display contribution analysis",
                                             "Print contribution analysis", "print mailing Lables",
                                             "eXit to DOS"};
// In screen order from row 14 down, which puts "Maintenance menu" on row 17.
const std::vector<std::string> kSupervisorItems = {"add New accounts", "Browse accounts", "print Statements",
                                                   "Maintenance menu"};

// The item on a menu row is highlighted: yellow on black.
bool Highlighted(const Screen& screen, int column, int row) {
  // The foreground alone is not enough: the hot letter of an item also has colour 14. One cell is
  // tested, so callers pass the first column of the item.
  return screen.At(column, row).Foreground == 14 && screen.At(column, row).Background == 0;
}

TEST(LogOn, TheTitleScreenShowsItsTextsInTheColourScheme) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(session.WaitForText(kLogOnPrompt));
  Screen s = session.Capture();
  // The date on row 11 comes from the session's own clock, not from the day the test runs.
  struct Line { int Row; std::string Text; };
  for (const Line& line : {Line{7, "T I T H O R A"}, Line{8, "General \x0F Building"}, Line{9, "Version 1.1"},
                           Line{11, "Today is Tuesday December 22, 2026"}, Line{14, "Press F10 to Log On"},
                           Line{15, "Press Alt X to Quit"}}) {
    // Centres the text in the 41 columns from 20 on. "Version 1.1" has 11 characters and starts at
    // 20 + 30 / 2 = 35; the date line has 34, and 7 / 2 rounds down to 3, so it starts at 23.
    int column = 20 + (41 - static_cast<int>(line.Text.size())) / 2;
    EXPECT_EQ(s.Text(column, line.Row, static_cast<int>(line.Text.size())), line.Text) << s.Dump();
    EXPECT_EQ(s.At(column, line.Row).Foreground, 3);
    EXPECT_EQ(s.At(column, line.Row).Background, 4);
  }
  EXPECT_EQ(s.Text(20, 5, 41), std::string(41, '\xDF'));
  EXPECT_EQ(s.At(20, 5).Foreground, 2);
  EXPECT_EQ(s.Text(20, 12, 41), std::string(41, '\xC4'));
  EXPECT_EQ(s.At(19, 6).Character, 219);   // the shadow
  EXPECT_EQ(s.At(19, 6).Foreground, 8);
  // This cell and the next fix the right end of the shadow on row 17: column 58 still belongs to
  // it, column 59 does not.
  EXPECT_EQ(s.At(58, 17).Character, 219);
  EXPECT_EQ(s.At(59, 17).Character, 176);

  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalGivenBack());
}

TEST(LogOn, ThreeWrongPasswordsEndWith255AndTheUserPasswordIsCaseSensitive) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(session.WaitForText(kLogOnPrompt));
  session.Keys({"F10"});
  // One password in the wrong case, one a letter short and one a letter too long, so neither a
  // match without case nor a match of the beginning would pass.
  for (const char* wrong : {"PEWS", "pew", "pewss"}) {
    ASSERT_TRUE(session.WaitForTextAt(27, 9, "Enter Password: "));
    Screen empty = session.Capture();
    // The prompt has 16 characters from column 27, so the field starts at column 43.
    EXPECT_EQ(empty.Text(43, 9, 10), std::string(10, '\xFA'));
    session.Type(wrong);
    // The field shows one mark for each typed character. Waiting for all of them, three for "pew",
    // makes sure the whole password has arrived before Enter.
    ASSERT_TRUE(session.WaitForTextAt(43, 9, std::string(std::string(wrong).size(), '\x0F')));
    session.Keys({"Enter"});
    // After the first two passwords the empty field comes back, after the third the error may
    // stand there instead. Without this wait the next round could still see the marks of the old
    // password.
    ASSERT_TRUE(session.WaitUntil([](const Screen& s) { return s.Text(43, 9, 1) == "\xFA" || s.Contains("Invalid"); },
                                  "the prompt again, empty"));
  }
  ASSERT_TRUE(session.WaitForTextAt(24, 12, " Error: Invalid Password Entered "));
  // 255 stands for refused passwords; missing data files end with 253.
  EXPECT_EQ(SkipExitWait(session), 255);
}

TEST(LogOn, TheUserMenuOffersFiveItemsAndEnterAtOnceExits) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(session, kUserPassword));
  ASSERT_TRUE(session.WaitForTextAt(33, 8, "User Main Menu"));
  Screen s = session.Capture();
  for (size_t i = 0; i < kUserItems.size(); ++i)
    EXPECT_EQ(s.Text(26, 11 + static_cast<int>(i), static_cast<int>(kUserItems[i].size())), kUserItems[i]);
  // Row 15 is the last of the five items, 11 + 4.
  EXPECT_TRUE(Highlighted(s, 26, 15)) << "eXit to DOS is highlighted when the menu opens";
  EXPECT_EQ(s.At(25, 15).Character, 16);
  EXPECT_EQ(s.Text(26, 16, 20), std::string(20, ' ')) << "no supervisor items";

  // Up from the last item, Down wraps to the first; the supervisor's hot
  // letters do nothing here.
  session.Keys({"Up"});
  ASSERT_TRUE(session.WaitUntil([](const Screen& x) { return Highlighted(x, 26, 14); }, "print mailing Lables"));
  // The first Down returns from row 14 to row 15, the second wraps to row 11.
  session.Keys({"Down", "Down"});
  ASSERT_TRUE(session.WaitUntil([](const Screen& x) { return Highlighted(x, 26, 11); }, "add Contributions"));
  // The hot letters of the four supervisor items. Keys are handled in order, so once End has moved
  // the highlight to row 15 the letters have been dealt with, and the title checked below shows
  // that none of them left the menu.
  session.Type("nbsm");
  session.Keys({"End"});
  ASSERT_TRUE(session.WaitUntil([](const Screen& x) { return Highlighted(x, 26, 15); }, "eXit to DOS again"));
  EXPECT_TRUE(session.Capture().Contains("User Main Menu"));

  session.Keys({"Enter"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalGivenBack());
}

TEST(LogOn, TheSupervisorMenuAndTheMaintenanceMenu) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(session, kSupervisorPassword));
  ASSERT_TRUE(session.WaitForTextAt(32, 6, "Supervisory Menu"));
  Screen s = session.Capture();
  for (size_t i = 0; i < kSupervisorItems.size(); ++i)
    EXPECT_EQ(s.Text(26, 14 + static_cast<int>(i), static_cast<int>(kSupervisorItems[i].size())),
              kSupervisorItems[i]);
  // "add " takes four columns, so the N stands at column 30.
  EXPECT_EQ(s.At(26 + 4, 14).Foreground, 14) << "the hot letter N of add New accounts";

  session.Type("m");
  ASSERT_TRUE(session.WaitForTextAt(50, 11, "Maintenance Menu"));
  s = session.Capture();
  EXPECT_EQ(s.Text(45, 14, 20), "change User password");
  EXPECT_EQ(s.Text(45, 19, 16), "begin a new Year");
  // This menu opens on its first item, while the user menu opens on its last.
  EXPECT_TRUE(Highlighted(s, 45, 14));

  // Esc: back in the main menu with "Maintenance menu" highlighted; Esc
  // again logs off.
  session.Keys({"Escape"});
  // Waits for the title to go as well as for the highlight, so that a screen with the Maintenance
  // Menu still open does not pass.
  ASSERT_TRUE(session.WaitUntil([](const Screen& x) { return !x.Contains("Maintenance Menu") && Highlighted(x, 26, 17); },
                                "the main menu, Maintenance menu highlighted"));
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText(kLogOnPrompt));
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The one password matches both stored passwords, and the title of the menu tells which level the
// program gave.
TEST(LogOn, EqualPasswordsGiveTheSupervisorLevel) {
  TestDirectory program;
  InstallationOptions same;
  same.UserPassword = "amen";
  same.SupervisorPassword = "amen";
  WriteInstallation(program.Path, same);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(session, "amen"));
  EXPECT_TRUE(session.WaitForText("Supervisory Menu"));
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText(kLogOnPrompt));
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The data file, the number index and the year file are still written, so the missing name index
// is the one cause of what the tests then see.
void WriteInstallationWithoutNameIndex(const std::string& programDirectory) {
  InstallationOptions noNameIndex;
  noNameIndex.WithNameIndex = false;
  WriteInstallation(programDirectory, noNameIndex);
}

TEST(AccountFilesCheck, AUserWithAMissingNameIndexIsAskedAndNEndsWith253) {
  TestDirectory program;
  WriteInstallationWithoutNameIndex(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(session, kUserPassword));
  ASSERT_TRUE(session.WaitForTextAt(18, 7, "DATA FILES NOT FOUND - Reset File Path (Y/N)? "));
  // The question has 46 characters from column 18, so the answer stands at column 64. It is preset
  // to Y, which is why Enter alone means yes in the data path test.
  EXPECT_EQ(session.Capture().Text(64, 7, 1), "Y");
  session.Type("n");
  ASSERT_TRUE(session.WaitForTextAt(27, 12, " Error: Data Files Missing "));
  EXPECT_EQ(SkipExitWait(session), 253);
}

// The same installation that stops a user: a supervisor gets a warning, passes it with a key and
// can go on working.
TEST(AccountFilesCheck, ASupervisorWithAMissingNameIndexIsWarnedAndReachesTheMenu) {
  TestDirectory program;
  WriteInstallationWithoutNameIndex(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(session, kSupervisorPassword));
  ASSERT_TRUE(session.WaitForTextAt(36, 8, " WARNING "));
  Screen s = session.Capture();
  EXPECT_EQ(s.Text(24, 10, 33), "Index files missing or corrupted.");
  EXPECT_EQ(s.Text(33, 15, 15), " Press any key ");
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  EXPECT_FALSE(session.Capture().Contains(" WARNING "));
  session.Keys({"Enter"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The warning's wait ends when the mouse button goes down; its release
// then acts on nothing (in the menu it would choose "eXit to DOS").
TEST(AccountFilesCheck, TheIndexWarningEndsWhenAMouseButtonGoesDown) {
  TestDirectory program;
  WriteInstallationWithoutNameIndex(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(session, kSupervisorPassword));
  ASSERT_TRUE(session.WaitForTextAt(36, 8, " WARNING "));
  // The menu is awaited before the release is sent, which shows that the press alone ended the
  // wait.
  session.Type("\x1B[<0;40;12M");  // the left button down
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  EXPECT_FALSE(session.Capture().Contains(" WARNING "));
  session.Type("\x1B[<0;40;12m");  // and up again
  // Had the release chosen the exit item, the program would be gone and this letter could not open
  // the Maintenance Menu.
  session.Type("m");
  ASSERT_TRUE(session.WaitForText("Maintenance Menu")) << "the release chose nothing";
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitUntil([](const Screen& s) { return !s.Contains("Maintenance Menu"); }, "the main menu"));
  session.Type("x");
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The stored path leads nowhere while the files lie under the session's home directory, which the
// program reaches as drive C:. The path is typed in small letters without a closing backslash, is
// shown in capitals, and still finds the directory church/data.
TEST(AccountFilesCheck, YesOpensTheDataPathScreenAndTheRightPathReachesTheMenu) {
  TestDirectory program;
  TestDirectory home;
  std::filesystem::create_directories(home.Path + "/church/data");
  InstallationOptions elsewhere;
  elsewhere.DataPath = "C:\\NOWHERE\\";
  elsewhere.DataDirectory = home.Path + "/church/data";
  WriteInstallation(program.Path, elsewhere);
  SessionOptions options = TithoraIn(program.Path);
  options.Home = home.Path;
  Session session(options);
  ASSERT_TRUE(LogOn(session, kUserPassword));
  ASSERT_TRUE(session.WaitForText("DATA FILES NOT FOUND - Reset File Path (Y/N)? "));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText(" New Data File Path "));
  EXPECT_EQ(session.Capture().Text(16, 7, 11), "C:\\NOWHERE\\");
  session.Type("c:\\church\\data");
  // The text starts at column 16 again, so typing replaces the offered path and does not add to
  // it.
  ASSERT_TRUE(session.WaitForTextAt(16, 7, "C:\\CHURCH\\DATA"));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  session.Keys({"Enter"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(AccountFilesCheck, ASecondCopyIsRefusedWhileTheFirstIsLoggedOn) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session first(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(first, kUserPassword));
  // The first session must have the files open before the second logs on; otherwise the second
  // could get them.
  ASSERT_TRUE(first.WaitForText("User Main Menu"));

  Session second(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(second, kUserPassword));
  ASSERT_TRUE(second.WaitForText(" DATA FILES IN USE "));
  second.Keys({"Space"});
  // The refused copy goes back to the log-on prompt and keeps running, so it can try again below.
  ASSERT_TRUE(second.WaitForText(kLogOnPrompt));

  // Logging off is enough to free the files: the first program runs on until Alt X at the end.
  first.Keys({"Escape"});
  ASSERT_TRUE(first.WaitForText(kLogOnPrompt));
  ASSERT_TRUE(LogOn(second, kUserPassword));
  EXPECT_TRUE(second.WaitForText("User Main Menu"));

  second.Keys({"Enter"});
  EXPECT_EQ(second.WaitForExit(), 0);
  first.Keys({"M-x"});
  EXPECT_EQ(first.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
