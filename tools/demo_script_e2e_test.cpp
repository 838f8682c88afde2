// scripts/demo as a newcomer runs it, in tmux, with the programs already
// built: it makes the demo folder when there is none, tells the passwords,
// warns of a terminal too small and starts TITHORA.EXE in the folder; a
// second run reuses the folder, --fresh makes it anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/demo_installation.h"
#include "tools/tools_test_support.h"

namespace tools::testing {
namespace {

namespace fs = std::filesystem;

// The script with the test's demo folder and the programs of this build,
// so that it neither builds nor touches the demo/ of the clone.
class DemoScriptTest : public ::testing::Test {
 protected:
  DemoScriptTest() : folder_(directory_.Path + "/demo") {}

  e2e::SessionOptions ScriptRun(std::string_view argument = "", int columns = 80) {
    std::string wrapper = directory_.Path + "/demo-" + std::to_string(runs_++);
    for (std::string_view path : {std::string_view(folder_), std::string_view(TITHORA_PROGRAMS),
                                  std::string_view(SCRIPTS_DEMO)})
      EXPECT_EQ(path.find('\''), std::string_view::npos) << "a path the wrapper cannot quote: " << path;
    std::ofstream(wrapper) << "#!/bin/sh\n"
                           << "export TITHORA_DEMO_FOLDER='" << folder_ << "' TITHORA_DEMO_PROGRAMS='"
                           << TITHORA_PROGRAMS << "'\n"
                           << "exec '" << SCRIPTS_DEMO << "' " << argument << "\n";
    fs::permissions(wrapper, fs::perms::owner_all);
    e2e::SessionOptions options;
    options.Program = wrapper;
    options.WorkDirectory = directory_.Path;
    options.Date = std::string(kDemoDate) + " 10:00:00";
    options.Columns = columns;
    return options;
  }

  // From the script's last words to the title screen.
  static ::testing::AssertionResult StartTheProgram(e2e::Session& session) {
    ::testing::AssertionResult asked = session.WaitForText("Press Enter to start Tithora.");
    if (!asked) return asked;
    session.Keys({"Enter"});
    return session.WaitForText(e2e::kLogOnPrompt);
  }

  static void Quit(e2e::Session& session) {
    session.Keys({"M-x"});
    EXPECT_EQ(session.WaitForExit(), 0);
  }

  e2e::TestDirectory directory_;
  std::string folder_;
  int runs_ = 0;
};

TEST_F(DemoScriptTest, MakesTheDemoTellsThePasswordsAndStartsTheProgramInIt) {
  e2e::Session session(ScriptRun());
  ASSERT_TRUE(session.WaitForText(std::string("The demo user password is ") + kDemoUserPassword +
                                  ", the supervisor password is " + kDemoSupervisorPassword + "."));
  EXPECT_TRUE(session.Capture().Contains("Made a demo installation in " + folder_));
  EXPECT_FALSE(session.Capture().Contains("at least 80 columns"));
  EXPECT_TRUE(fs::exists(folder_ + "/TITHORA.CFG"));
  EXPECT_FALSE(fs::exists(folder_ + ".new"));

  ASSERT_TRUE(StartTheProgram(session));
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(session.ProgramPid()) + "/cwd"), fs::path(folder_))
      << "the program runs in the demo folder";
  ASSERT_TRUE(LogOnAsSupervisor(session));
  EXPECT_FALSE(session.Capture().Contains("WARNING")) << "both indexes open";
  ASSERT_TRUE(LogOff(session));
  Quit(session);
}

TEST_F(DemoScriptTest, ReusesTheFolderAndMakesItAnewOnlyWhenAsked) {
  ASSERT_TRUE(MakeDemoFolder(folder_, "2026-06-14"));
  std::ofstream(folder_ + "/KEPT") << "the user's own\n";
  {
    e2e::Session again(ScriptRun());
    ASSERT_TRUE(StartTheProgram(again));
    Quit(again);
  }
  EXPECT_TRUE(fs::exists(folder_ + "/KEPT"));
  {
    e2e::Session fresh(ScriptRun("--fresh"));
    ASSERT_TRUE(fresh.WaitForText("Made a demo installation in " + folder_));
    ASSERT_TRUE(StartTheProgram(fresh));
    Quit(fresh);
  }
  EXPECT_FALSE(fs::exists(folder_ + "/KEPT"));
  EXPECT_TRUE(fs::exists(folder_ + "/TITHORA.CFG"));
}

TEST_F(DemoScriptTest, AFolderWithoutItsConfigurationIsNotStarted) {
  fs::create_directory(folder_);
  e2e::Session session(ScriptRun());
  ASSERT_TRUE(session.WaitForText("To make the demo anew: scripts/demo --fresh"));
  EXPECT_TRUE(session.Capture().Contains("holds no TITHORA.CFG."));
  EXPECT_EQ(session.WaitForExit(), 1);
}

TEST_F(DemoScriptTest, TellsWhenTheTerminalIsTooSmallAndTheProgramWaitsForIt) {
  e2e::Session session(ScriptRun("", 72));
  ASSERT_TRUE(session.WaitForText("at least 80 columns and 25 rows"));
  EXPECT_TRUE(session.Capture().Contains("72 columns and 25 rows"));
  session.Keys({"Enter"});
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText(e2e::kLogOnPrompt));
  Quit(session);
}

}  // namespace
}  // namespace tools::testing
