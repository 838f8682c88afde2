// F1 on the screens of TITHORA.EXE: the help window of the screen's keys,
// and Esc back to every cell as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

struct HelpStep {
  std::string Name;
  std::function<void(Session&)> Go;  // from the screen of the step before
  std::string Awaited;               // on the screen once it is there
  std::string Title;                 // in the top border of its help window
};

// From a screen of the supervisor's: Esc, and a letter of the menu.
void FromTheMenu(Session& s, std::string_view letter) {
  s.Keys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Supervisory Menu"));
  s.Type(letter);
}

TEST(KeyHelp, F1OnEveryKindOfScreenShowsItsKeysAndEscGivesTheScreenBack) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  const std::vector<HelpStep> steps = {
      {"the title screen", [](Session&) {}, std::string(kLogOnPrompt), "Title Screen"},
      {"the password", [](Session& s) { s.Keys({"F10"}); }, std::string(kPasswordPrompt), "Enter Password"},
      {"the supervisor's menu",
       [](Session& s) {
         s.Type("organ");
         s.Keys({"Enter"});
       },
       "Supervisory Menu", "Supervisory Menu"},
      {"the account form",
       [](Session& s) { ASSERT_TRUE(AddSmithWithEnvelope12(s)); },
       "\xFA\xFA\xFA\xFA", "Add New Account"},
      {"the browse", [](Session& s) { FromTheMenu(s, "b"); }, "--- BROWSE ACCOUNTS ---", "Browse Accounts"},
      {"the envelope number of the Sunday entry", [](Session& s) { FromTheMenu(s, "c"); },
       "Press Enter Key If Number is Unknown", "Enter Envelope Number"},
      {"the amounts of an envelope",
       [](Session& s) {
         s.Type("12");
         s.Keys({"Enter"});
       },
       "F10 - Finish", "Contribution Amounts"},
      {"the contribution analysis",
       [](Session& s) {
         s.Keys({"Escape"});
         ASSERT_TRUE(s.WaitForText("Press Enter Key If Number is Unknown"));
         FromTheMenu(s, "d");
       },
       "Press Any Key", "Contribution Analysis"},
      {"the maintenance menu",
       [](Session& s) {
         s.Keys({"Enter"});
         ASSERT_TRUE(s.WaitForText("Supervisory Menu"));
         s.Type("m");
       },
       "Maintenance Menu", "Maintenance Menu"},
  };
  for (const HelpStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Go(session);
    ASSERT_TRUE(session.WaitForText(step.Awaited));
    Screen before = session.Capture();
    session.Keys({"F1"});
    ASSERT_TRUE(session.WaitForText("\xCD " + step.Title + " \xCD"));
    EXPECT_TRUE(session.Capture().Contains("Esc returns to the screen"));
    session.Keys({"Escape"});
    EXPECT_TRUE(session.WaitUntil([&](const Screen& s) { return s.Cells == before.Cells; },
                                  "the screen as before:\n" + before.Dump()));
  }
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  EXPECT_TRUE(LogOffAndQuit(session));
}

}  // namespace
}  // namespace e2e
