// The installer on a real terminal (tmux): the banner's colours, keys read
// raw and without echo, the keys of the directory name, the
// terminal given back; and TITHORA.EXE started in the new installation.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "host/password.h"
#include "install/install_test_support.h"
#include "tests/e2e/e2e_test_support.h"
#include "tests/e2e/session.h"

namespace install::testing {
namespace {

namespace fs = std::filesystem;

// The installer in a terminal, in a working directory that holds the real
// TITHORA.EXE.
struct TerminalInstallation {
  TerminalInstallation() {
    fs::create_directories(Home);
    fs::create_directories(Work);
    fs::copy_file(TITHORA_EXE, Work + "/TITHORA.EXE");
  }
  e2e::SessionOptions Options() const {
    e2e::SessionOptions options;
    options.Program = TITHORA_INSTALL_EXE;
    options.WorkDirectory = Work;
    options.Home = Home;
    return options;
  }
  e2e::TestDirectory Root;
  std::string Home = Root.Path + "/home";
  std::string Work = Root.Path + "/work";
};

void TypeLine(e2e::Session& session, std::string_view text) {
  session.Type(text);
  session.Keys({"Enter"});
}

TEST(InstallerOnATerminal, ShowsTheBannerInItsColoursAndTakesRawKeysWithoutEcho) {
  TerminalInstallation installation;
  e2e::Session session(installation.Options());
  ASSERT_TRUE(session.WaitForText("User password: "));
  e2e::Screen s = session.Capture();
  EXPECT_EQ(s.Text(23, 1, 22), " TITHORA INSTALLATION ") << s.Dump();
  for (int column : {23, 44}) {
    EXPECT_EQ(s.At(column, 1).Foreground, 0);
    EXPECT_EQ(s.At(column, 1).Background, 7);
  }
  EXPECT_EQ(s.Text(1, 3, 6), "Choose");
  EXPECT_EQ(s.At(1, 3).Foreground, 7);
  EXPECT_EQ(s.At(1, 3).Background, 0);
  EXPECT_FALSE(s.Contains("e2e: before the program")) << "the screen is cleared";

  // Without echo: only the stars; Backspace takes the last one back.
  session.Type("pewx");
  ASSERT_TRUE(session.WaitForTextAt(1, 4, "User password: ****"));
  session.Keys({"BSpace"});
  session.Type("s");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Repeat the user password: "));
  EXPECT_FALSE(session.Capture().Contains("pew"));
  TypeLine(session, "pews");
  ASSERT_TRUE(session.WaitForText("Supervisor password: "));
  TypeLine(session, "organ");
  ASSERT_TRUE(session.WaitForText("Repeat the supervisor password: "));
  TypeLine(session, "organ");

  // A refused key shows nothing; an arrow key is one key, not the letters
  // of its sequence.
  ASSERT_TRUE(session.WaitForText("      Enter (1, 2, or 3): "));
  session.Type("4");
  session.Type("3");
  ASSERT_TRUE(session.WaitForText("      Enter (1, 2, or 3): 3"));
  ASSERT_TRUE(session.WaitForText("What is the letter designator of your hard drive? "));
  session.Keys({"Up", "Left"});
  session.Type("c");
  ASSERT_TRUE(session.WaitForText("What is the letter designator of your hard drive? C"));
  EXPECT_FALSE(session.Capture().Contains("drive? CA")) << session.Capture().Dump();

  // The directory name, key by key: Backspace takes back the last
  // character; an arrow key, Esc and Ctrl-A are refused (with the bell)
  // and reach neither the name nor the screen.
  ASSERT_TRUE(session.WaitForText("Enter the desired directory name: "));
  session.Type("giftx");
  session.Keys({"BSpace", "Left", "C-a"});
  session.Keys({"Escape"});
  TypeLine(session, "s");
  ASSERT_TRUE(session.WaitForText("Enter the desired directory name: gifts"));
  ASSERT_TRUE(session.WaitForText("HARD DRIVE INSTALLATION ON C:\\GIFTS....."));
  ASSERT_TRUE(session.WaitForText("Installation complete....."));
  ASSERT_TRUE(session.WaitForText("Start TITHORA.EXE in " + installation.Home + "/GIFTS"));
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalModesGivenBack());

  shell::ConfigRecord config = ReadConfig(installation.Home + "/GIFTS/TITHORA.CFG");
  EXPECT_TRUE(host::PasswordMatches(config.UserPassword, "pews"));
  EXPECT_TRUE(host::PasswordMatches(config.SupervisorPassword, "organ"));
}

TEST(InstallerOnATerminal, ASignalAtAQuestionEndsItWithTheTerminalGivenBack) {
  TerminalInstallation installation;
  e2e::Session session(installation.Options());
  ASSERT_TRUE(session.WaitForText("User password: "));
  session.Type("pe");
  ASSERT_TRUE(session.WaitForText("User password: **"));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(session.TerminalModesGivenBack());
  EXPECT_EQ(Tree(installation.Home).size(), 0u);
}

TEST(InstallerOnATerminal, CtrlCAtAQuestionEndsItWithANonZeroStatus) {
  TerminalInstallation installation;
  e2e::Session session(installation.Options());
  ASSERT_TRUE(session.WaitForText("User password: "));
  // Ctrl-C reaches the pane's shell as well, which then records no modes:
  // the modes given back are the signal test's above.
  session.Keys({"C-c"});
  EXPECT_EQ(session.WaitForExit(), 128 + SIGINT);
  EXPECT_EQ(Tree(installation.Home).size(), 0u);
}

class InstalledProgramTest : public InstallerTest {};

TEST_F(InstalledProgramTest, StartsInTheNewDirectoryAndAcceptsBothPasswords) {
  fs::copy_file(TITHORA_EXE, work_ + "/TITHORA.EXE", fs::copy_options::overwrite_existing);
  ASSERT_EQ(Run(std::string(kPasswordAnswers) + "3cgifts\n").ExitCode, 0);

  // The copy made by the installer is the one started, from its directory.
  e2e::SessionOptions options = e2e::TithoraIn(home_ + "/GIFTS");
  options.Program = home_ + "/GIFTS/TITHORA.EXE";
  options.Home = home_;
  e2e::Session session(options);
  // Each menu comes at once: neither the data-path question nor the index
  // warning, which would both wait for a key first.
  ASSERT_TRUE(e2e::LogOn(session, "pews"));
  ASSERT_TRUE(session.WaitForTextAt(33, 8, "User Main Menu"));
  session.Keys({"Escape"});
  ASSERT_TRUE(e2e::LogOn(session, "organ"));
  ASSERT_TRUE(session.WaitForTextAt(32, 6, "Supervisory Menu"));
  ASSERT_TRUE(e2e::LogOffAndQuit(session));
}

}  // namespace
}  // namespace install::testing
