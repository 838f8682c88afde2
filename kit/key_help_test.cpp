// F1 on the kit's screens: the help window shows the screen's page, and
// Esc gives every cell back, the screen going on as if F1 had not been
// pressed.
#include "kit/key_help.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/keys.h"
#include "kit/form.h"
#include "kit/kit_test_support.h"
#include "kit/line_input.h"
#include "kit/menu.h"
#include "kit/wait.h"

namespace {

using host::headless::Snapshot;
using host::headless::Type;
using host::headless::TypeSnapshot;

// The row of the image that holds the text, or 0.
int RowWith(const host::ScreenImage& image, std::string_view text) {
  // Rows and columns count from 1 while the image is a flat array from 0, so 1 is taken off each
  // in the index.
  for (int row = 1; row <= host::ScreenRows; ++row) {
    std::string line;
    for (int column = 1; column <= host::ScreenColumns; ++column)
      line += static_cast<char>(image[static_cast<size_t>((row - 1) * host::ScreenColumns + column - 1)].Character);
    if (line.find(text) != std::string::npos) return row;
  }
  // Rows start at 1, so 0 cannot be mistaken for a place where the text was found.
  return 0;
}

constexpr kit::KeyHelp kLogOff[] = {{"Esc", "Log off"}};
constexpr kit::KeyHelp kReportKeys[] = {{"Any other key", "Back to the menu"}};
constexpr kit::HelpPage kReportPage = {"Contribution Analysis", kReportKeys};

// One screen to try: the test queues Before, F1, Esc and After as a script, and only then calls
// Run.
struct Screen {
  std::string Name;
  std::vector<int> Before;  // keys that lead to the screen
  std::string Title;        // in the top border of the help window
  std::string FirstKey;     // what the first row of keys begins with
  std::vector<int> After;   // keys that end the screen
  // Builds the screen and runs it to its end; what it returns is compared with Result.
  std::function<int()> Run;
  int Result;
};

class KeyHelpTest : public kit::testing::ScreenTest {};

TEST_F(KeyHelpTest, F1ShowsTheScreensPageAndEscGivesTheScreenBack) {
  std::string text = "abc";
  char answer = 'N';
  // The cases share these variables by reference. The first number case ends with Esc, so number
  // is still 5 when the later one needs a value outside 0 to 3 for its message.
  long number = 5;
  const std::vector<Screen> screens = {
      {"a menu with keys of its own", {}, "User Main Menu", "Esc", {'x'},
       [] {
         kit::MenuSpec menu;
         menu.Title = "TITHORA";
         menu.Subtitle = "User Main Menu";
         menu.Items = {"add Contributions", "eXit to DOS"};
         menu.Help = kLogOff;
         return kit::RunMenu(menu);
       },
       2},
      {"a form", {}, "Add New Account", "F10", {host::KeyF10},
       [&] {
         kit::Form form;
         form.HelpTitle = "Add New Account";
         kit::AddTextField(form, 10, 5, text, "**********");
         return kit::RunForm(form);
       },
       host::KeyF10},
      {"the erase question of a form", {host::KeyAltE}, "Erase All Entries", "Y", {'n', host::KeyEsc},
       [&] {
         kit::Form form;
         kit::AddTextField(form, 10, 5, text, "**********");
         return kit::RunForm(form);
       },
       host::KeyEsc},
      {"a line input", {'x'}, "Enter Last Name", "Enter", {host::KeyEnter},
       [&] { return kit::ReadLine({24, 7, "Enter Last Name: ", 15, kit::Frame::Single}, kit::LineKind::AnyText, text); },
       host::KeyEnter},
      {"a number", {}, "Enter Sunday", "Enter", {host::KeyEsc},
       [&] { return kit::ReadWholeNumber({32, 7, "Enter Sunday: ", 2, kit::Frame::Single}, 0, 53, number); },
       host::KeyEsc},
      {"the message that refuses a number", {host::KeyEnter}, "Entry Not Taken", "Any other key", {'x', host::KeyEsc},
       [&] { return kit::ReadWholeNumber({32, 7, "Enter Sunday: ", 2, kit::Frame::Single}, 0, 3, number); },
       host::KeyEsc},
      {"a Y/N question", {}, "Delete This Account (Y/N)", "Y or N", {'y'},
       [&] { return kit::ReadYesNo({27, 7, "Delete This Account (Y/N)? ", 1, kit::Frame::Single}, answer); },
       host::KeyEnter},
      {"a report's wait for a key", {}, "Contribution Analysis", "Any other key", {'x'},
       [] {
         kit::WaitForAnyKey(&kReportPage);
         return 0;
       },
       0},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.Name);
    // A fresh machine for each screen, so that its snapshots count from 0 and no key is left from
    // the screen before.
    SetUp();
    for (int key : s.Before) Type(key);
    // The three snapshots are taken as the script reaches them: 0 before F1, 1 with the help
    // window open, 2 after Esc.
    TypeSnapshot();
    Type(host::KeyF1);
    TypeSnapshot();
    Type(host::KeyEsc);
    TypeSnapshot();
    for (int key : s.After) Type(key);
    // The whole script is queued by now, because Run returns only once the screen has ended.
    EXPECT_EQ(s.Run(), s.Result);
    // An ASSERT, since the checks below read snapshots 1 and 2.
    ASSERT_EQ(host::headless::SnapshotCount(), 3);
    // The title in the double top border, the first key inside the frame.
    const std::string titleInBorder = "\xCD " + s.Title + " \xCD";
    const int titleRow = RowWith(Snapshot(1), titleInBorder);
    ASSERT_GT(titleRow, 0) << "no help window";
    // The first key row comes directly under the top border, and the two blanks after the frame
    // are the window's margin.
    EXPECT_EQ(RowWith(Snapshot(1), "\xBA  " + s.FirstKey + " "), titleRow + 1);
    EXPECT_GT(RowWith(Snapshot(1), std::string(kit::kHelpWindowLastRow)), titleRow);
    // The bordered title must be absent before F1, or finding it in snapshot 1 would prove
    // nothing.
    EXPECT_EQ(RowWith(Snapshot(0), titleInBorder), 0);
    EXPECT_TRUE(Snapshot(2) == Snapshot(0)) << "the screen as before F1";
    // No key is left over, so the keys in After reached the screen itself.
    EXPECT_EQ(host::headless::PendingKeys(), 0);
  }
}

TEST_F(KeyHelpTest, OutsideEveryScreenF1IsAKeyLikeAnyOther) {
  Type(host::KeyF1);
  // No KeyHelpScope is alive here, so currentPage is null and F1 is handed to the caller.
  EXPECT_EQ(kit::ReadKey(), host::KeyF1);
  EXPECT_TRUE(ScreenAsBefore());
}

TEST_F(KeyHelpTest, TheBarShowsTheTextsOfTheKeysThatHaveAPlace) {
  // "Up Down" names no column, so its BarColumn stays 0 and the bar leaves it out.
  constexpr kit::KeyHelp keys[] = {{"F10", "Finish", 3, "F10 - Finish"}, {"Up Down", "Move"}, {"Esc", "Quit", 67, "Esc - Cancel"}};
  kit::DrawKeyHelpBar(keys, 25, 0x30);
  EXPECT_EQ(host::headless::TextAt(3, 25, 12), "F10 - Finish");
  EXPECT_EQ(host::headless::TextAt(67, 25, 12), "Esc - Cancel");
  // The first text fills columns 3 to 14 and the last starts at 67, so the cells from 15 to 66
  // must keep their picture.
  for (int column = 15; column < 67; ++column) EXPECT_TRUE(host::CellAt(column, 25) == Before(column, 25)) << column;
}

}  // namespace
