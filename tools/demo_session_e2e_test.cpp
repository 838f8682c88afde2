// The demo installation in the real program: both demo passwords log on,
// to their own menus, and the supervisor browses the demo's accounts.
#include <gtest/gtest.h>

#include "tools/tools_test_support.h"

namespace tools::testing {
namespace {

TEST(DemoSession, TheUserAndTheSupervisorLogOnAndTheSupervisorBrowses) {
  DemoFolder demo;
  e2e::Session session(TithoraInDemo(demo));

  ASSERT_TRUE(LogOnAsUser(session));
  EXPECT_FALSE(session.Capture().Contains("Supervisory Menu"));
  ASSERT_TRUE(LogOff(session));

  ASSERT_TRUE(LogOnAsSupervisor(session));
  // Browsing starts at envelope 1 and steps in envelope-number order; F8
  // finds an envelope number with a letter.
  session.Type("b");
  ASSERT_TRUE(session.WaitForText(" CONTRIBUTOR ACCOUNT "));
  ASSERT_TRUE(session.WaitForTextAt(65, 5, "1   "));
  session.Keys({"Up"});
  ASSERT_TRUE(session.WaitForTextAt(65, 5, "2   "));
  session.Keys({"F8"});
  ASSERT_TRUE(session.WaitForText("Enter Envelope Number: "));
  session.Type("b7");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(65, 5, "B7  "));
  EXPECT_NE(session.Capture().Text(14, 5, 15), std::string(15, ' ')) << "the account's last name is shown";
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  ASSERT_TRUE(LogOff(session));

  session.Keys({"M-x"});
  EXPECT_EQ(e2e::SkipExitWait(session), 0);
  EXPECT_TRUE(session.TerminalGivenBack());
}

}  // namespace
}  // namespace tools::testing
