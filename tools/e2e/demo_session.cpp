/*
 * Makes a dated demo folder, starts the program in it on that same date, and moves a session
 * between the title screen and the two menus.
 */
#include "tools/e2e/demo_session.h"

#include "tools/demo_installation.h"
#include "tools/run_make_demo.h"

namespace tools::testing {

// Path is built from Directory.Path, so Directory must stay declared before Path in the struct:
// members are initialised in declaration order.
DemoFolder::DemoFolder() : Path(Directory.Path + "/demo") {
  EXPECT_TRUE(MakeDemoFolder(Path, std::string(kDemoDate)));
}

e2e::SessionOptions TithoraInDemo(const DemoFolder& demo) {
  return e2e::TithoraIn(demo.Path, std::string(kDemoDate) + " 10:00:00");
}

::testing::AssertionResult LogOnAsUser(e2e::Session& session) {
  ::testing::AssertionResult logOn = e2e::LogOn(session, kDemoUserPassword);
  // A failed log-on is returned at once, so the test reports that step and not a missing menu.
  if (!logOn) return logOn;
  return session.WaitForText("User Main Menu");
}

::testing::AssertionResult LogOnAsSupervisor(e2e::Session& session) {
  ::testing::AssertionResult logOn = e2e::LogOn(session, kDemoSupervisorPassword);
  if (!logOn) return logOn;
  return session.WaitForText("Supervisory Menu");
}

::testing::AssertionResult LogOff(e2e::Session& session) {
  session.Keys({"Escape"});
  return session.WaitForText(e2e::kLogOnPrompt);
}

}  // namespace tools::testing
