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
  std::string FirstDoes;             // what the key of the window's first line does
};

// The row of the screen that holds the text, or 0.
int RowWith(const Screen& screen, std::string_view text) {
  for (int row = 1; row <= 25; ++row)
    if (screen.Row(row).find(text) != std::string::npos) return row;
  return 0;
}

// From a screen of the supervisor's: Esc, and a letter of the menu.
void FromTheMenu(Session& s, std::string_view letter) {
  s.Keys({"Escape"});
  ASSERT_TRUE(s.WaitForText("Supervisory Menu"));
  s.Type(letter);
}

// From a screen of the supervisor's: Esc, the maintenance menu and a letter
// of it.
void FromTheMaintenanceMenu(Session& s, std::string_view letter) {
  FromTheMenu(s, "m");
  ASSERT_TRUE(s.WaitForText("Maintenance Menu"));
  s.Type(letter);
}

TEST(KeyHelp, F1OnEveryKindOfScreenShowsItsKeysAndEscGivesTheScreenBack) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  const std::vector<HelpStep> steps = {
      {"the title screen", [](Session&) {}, std::string(kLogOnPrompt), "Title Screen", "Log on"},
      {"the password", [](Session& s) { s.Keys({"F10"}); }, std::string(kPasswordPrompt), "Enter Password",
       "Log on with the password typed"},
      {"the supervisor's menu",
       [](Session& s) {
         s.Type("organ");
         s.Keys({"Enter"});
       },
       "Supervisory Menu", "Supervisory Menu", "Log off: back to the title screen"},
      {"the account form",
       [](Session& s) { ASSERT_TRUE(AddSmithWithEnvelope12(s)); },
       "\xFA\xFA\xFA\xFA", "Add New Account", "Add the account and start the next"},
      {"the browse", [](Session& s) { FromTheMenu(s, "b"); }, "--- BROWSE ACCOUNTS ---", "Browse Accounts",
       "Next or previous account in the order last found"},
      {"the envelope number of the Sunday entry", [](Session& s) { FromTheMenu(s, "c"); },
       "Press Enter Key If Number is Unknown", "Enter Envelope Number",
       "Find its account; left empty, ask for the last name"},
      {"the amounts of an envelope",
       [](Session& s) {
         s.Type("12");
         s.Keys({"Enter"});
       },
       "F10 - Finish", "Contribution Amounts", "Add the amounts to the account's gifts"},
      {"the contribution analysis",
       [](Session& s) {
         s.Keys({"Escape"});
         ASSERT_TRUE(s.WaitForText("Press Enter Key If Number is Unknown"));
         FromTheMenu(s, "d");
       },
       "Press Any Key", "Contribution Analysis", "Back to the menu"},
      {"the maintenance menu",
       [](Session& s) {
         s.Keys({"Enter"});
         ASSERT_TRUE(s.WaitForText("Supervisory Menu"));
         s.Type("m");
       },
       "Maintenance Menu", "Maintenance Menu", "Back to the main menu"},
      {"the data path", [](Session& s) { s.Type("p"); }, "New Data File Path", "New Data File Path",
       "Use the path typed; its files are checked at once"},
      {"a new password", [](Session& s) { FromTheMaintenanceMenu(s, "u"); }, "Enter User Password",
       "Enter User Password", "Take it and type it again (empty: nothing changes)"},
      // The test's clock is before the records' year's last Sunday.
      {"the question of Sundays still to come", [](Session& s) { FromTheMaintenanceMenu(s, "y"); },
       "SUNDAYS 52 OF 2026 STILL TO COME", "Begin The New Year", "Go on to the menu of what to clear for the new year"},
      {"the new year's menu", [](Session& s) { s.Type("y"); }, "NEW YEAR SETUP MENU",
       "*** CAUTION - back up files first ***", "Back to the main menu; nothing is cleared"},
      {"the warning", [](Session& s) { s.Type("c"); }, "Continue (Y/N)?", "Data Is About To Be Lost",
       "Clear what was chosen (the year is kept first)"},
      {"the kept year's folder", [](Session& s) { s.Type("y"); }, "Year kept in", "Year Kept",
       "Back to the main menu (note the folder first)"},
      {"the records' year at log-on",
       [](Session& s) {
         s.Keys({"Space"});
         ASSERT_TRUE(s.WaitForText("Supervisory Menu"));
         s.Keys({"Escape"});
         ASSERT_TRUE(LogOn(s, "organ"));
       },
       "RECORDS OF 2027", "Records' Year", "Go on to the main menu"},
  };
  for (const HelpStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Go(session);
    ASSERT_TRUE(session.WaitForText(step.Awaited));
    Screen before = session.Capture();
    session.Keys({"F1"});
    const std::string titleInBorder = "\xCD " + step.Title + " \xCD";
    ASSERT_TRUE(session.WaitForText(titleInBorder));
    const Screen help = session.Capture();
    // The first line right under the title.
    const int firstLine = RowWith(help, step.FirstDoes);
    ASSERT_GT(firstLine, 1) << help.Dump();
    EXPECT_NE(help.Row(firstLine - 1).find(titleInBorder), std::string::npos) << help.Dump();
    EXPECT_TRUE(help.Contains("Esc returns to the screen"));
    session.Keys({"Escape"});
    EXPECT_TRUE(session.WaitUntil([&](const Screen& s) { return s.Cells == before.Cells; },
                                  "the screen as before:\n" + before.Dump()));
  }
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  EXPECT_TRUE(LogOffAndQuit(session));
}

}  // namespace
}  // namespace e2e
