// The settings screens on a real terminal: a new user password in force at
// the next log-on, and church data that outlives the program.
#include <gtest/gtest.h>

#include <string>

#include "host/password.h"
#include "shell/config.h"
#include "store/store_test_support.h"
#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

// Changes settings through the real screens and checks the result on the screen, in the saved
// configuration file and at a later log-on or run. Each test writes an installation into its own
// directory, logs on as supervisor, opens a maintenance task by its hot letter and waits for the
// screen to show each step before sending more. The file is read only once the screen shows that
// the task is over.
shell::ConfigRecord ConfigIn(const std::string& programDirectory) {
  std::vector<uint8_t> bytes = store::testing::ReadBytes(programDirectory + "/" + shell::kConfigFileName);
  EXPECT_EQ(bytes.size(), shell::kConfigRecordSize);
  // A wrong size is only recorded as a failure above; the fixed-size span still needs exactly this
  // many bytes.
  bytes.resize(shell::kConfigRecordSize);
  return shell::DecodeConfig(std::span<const uint8_t, shell::kConfigRecordSize>(bytes));
}

// From the supervisory menu to a task of the maintenance menu.
testing::AssertionResult OpenMaintenanceTask(Session& session, std::string_view hotLetter) {
  testing::AssertionResult menu = session.WaitForText("Supervisory Menu");
  if (!menu) return menu;
  session.Type("m");
  testing::AssertionResult maintenance = session.WaitForText("Maintenance Menu");
  if (!maintenance) return maintenance;
  // Returns once the letter is sent, so the caller must wait for the task's own screen.
  session.Type(hotLetter);
  return testing::AssertionSuccess();
}

TEST(Settings, ANewUserPasswordLogsOnAfterTheNextLogOff) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(session, "organ"));
  ASSERT_TRUE(OpenMaintenanceTask(session, "u"));
  ASSERT_TRUE(session.WaitForTextAt(26, 7, "Enter User Password: "));
  session.Type("hymn");
  // The prompt of 21 characters starts at column 26, so the field starts at 47: four masked
  // characters, then the filler of an empty place.
  ASSERT_TRUE(session.WaitForTextAt(47, 7, "\x0F\x0F\x0F\x0F\xFA"));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(26, 7, "Repeat User Password:" + std::string(10, '\xFA')));
  session.Type("hymn");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu")) << "the supervisor stays logged on";
  shell::ConfigRecord saved = ConfigIn(program.Path);
  EXPECT_TRUE(host::PasswordMatches(saved.UserPassword, "hymn"));
  EXPECT_TRUE(host::PasswordMatches(saved.SupervisorPassword, "organ"));

  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText(kLogOnPrompt));
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitForText(kPasswordPrompt));
  session.Type("pews");
  // Seeing all four marks first makes the filler awaited below proof that the field was emptied
  // after Enter.
  ASSERT_TRUE(session.WaitForTextAt(43, 9, "\x0F\x0F\x0F\x0F"));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(43, 9, "\xFA")) << "the old password refused: the prompt again, empty";
  session.Type("hymn");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  session.Keys({"Enter"});  // eXit to DOS
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The church name on the printed analysis: PrintAnalysis in the reports'
// end-to-end tests.
TEST(Settings, TheChurchNameEditedIsKeptInTheFileForTheNextRun) {
  // Declared outside the block, so the directory outlives the first session and the second one
  // reads the same file.
  TestDirectory program;
  WriteInstallation(program.Path);
  {
    Session session(TithoraIn(program.Path));
    ASSERT_TRUE(LogOn(session, "organ"));
    ASSERT_TRUE(OpenMaintenanceTask(session, "c"));
    ASSERT_TRUE(session.WaitForTextAt(33, 7, " CHURCH DATA "));
    ASSERT_TRUE(session.WaitForTextAt(18, 9, "*** CHURCH DATA NOT SET ***"));
    session.Keys({"M-d"});
    session.Type("Grace Chapel");
    // 12 letters and 38 fillers make 50 cells. The old text had 27 characters, so any rest of it
    // would show here.
    ASSERT_TRUE(session.WaitForTextAt(18, 9, "Grace Chapel" + std::string(38, '\xFA')));
    session.Keys({"F10"});
    // Waits for the form to close before the file is read.
    ASSERT_TRUE(session.WaitUntil([](const Screen& s) { return !s.Contains(" CHURCH DATA "); }, "the form gone"));
    EXPECT_EQ(ConfigIn(program.Path).ChurchName, "Grace Chapel");
    ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
    ASSERT_TRUE(LogOffAndQuit(session));
  }
  // A new process, so the name can only come from what the first run stored.
  Session again(TithoraIn(program.Path));
  ASSERT_TRUE(LogOn(again, "organ"));
  ASSERT_TRUE(OpenMaintenanceTask(again, "c"));
  ASSERT_TRUE(again.WaitForTextAt(18, 9, "Grace Chapel"));
  again.Keys({"Escape"});
  ASSERT_TRUE(again.WaitUntil([](const Screen& s) { return !s.Contains(" CHURCH DATA "); }, "the form gone"));
}

}  // namespace
}  // namespace e2e
