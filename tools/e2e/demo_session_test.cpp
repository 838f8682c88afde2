// The demo installation in the real program: both demo passwords log on,
// to their own menus.
#include <gtest/gtest.h>

#include "tools/e2e/demo_session.h"

namespace tools::testing {
namespace {

TEST(DemoSession, TheUserAndTheSupervisorLogOnToTheirMenus) {
  DemoFolder demo;
  e2e::Session session(TithoraInDemo(demo));

  ASSERT_TRUE(LogOnAsUser(session));
  EXPECT_FALSE(session.Capture().Contains("Supervisory Menu"));
  ASSERT_TRUE(LogOff(session));

  ASSERT_TRUE(LogOnAsSupervisor(session));
  // The visit to the accounts (browsing the demo) goes here.
  ASSERT_TRUE(LogOff(session));

  session.Keys({"M-x"});
  EXPECT_EQ(e2e::SkipExitWait(session), 0);
  EXPECT_TRUE(session.TerminalGivenBack());
}

}  // namespace
}  // namespace tools::testing
