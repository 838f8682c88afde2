// The main menus and the maintenance menu.
#include "program/menus.h"

#include "kit/menu.h"
#include "shell/background.h"
#include "shell/color_scheme.h"
#include "shell/session.h"

namespace program {
namespace {

// The supervisor's main menu ends with the maintenance menu, after the
// items of its tasks.
constexpr int kMaintenanceItem = kPrintStatements + 1;

constexpr kit::KeyHelp kMainMenuKeys[] = {{"Esc", "Log off: back to the title screen"}};
constexpr kit::KeyHelp kMaintenanceMenuKeys[] = {{"Esc", "Back to the main menu"}};

// Read from the scheme each time a menu is built, so a menu follows the colours in force at that
// moment.
kit::MenuColors MenuColorsOfScheme() {
  const shell::ColorSet& c = shell::ColorScheme;
  return {c.FrameColor, c.WindowColor, c.TextColor, c.HighlightBack, c.HighlightText};
}

int RunMainMenu(int highlighted) {
  kit::MenuSpec menu;
  menu.Title = "TITHORA";
  menu.Items = {"add Contributions", "Display contribution analysis", "Print contribution analysis",
                "print mailing Lables", "eXit to DOS"};
  // The supervisor's items are added behind the five common ones, so items 1 to 5 have the same
  // numbers at both levels. The maintenance menu becomes item 9, which kMaintenanceItem must
  // match.
  if (shell::IsSupervisor) {
    menu.Subtitle = "Supervisory Menu";
    menu.Items.insert(menu.Items.end(), {"add New accounts", "Browse accounts", "print Statements",
                                         "Maintenance menu"});
    // With nine items instead of five, the menu starts two rows higher.
    menu.Top = 4;
  } else {
    menu.Subtitle = "User Main Menu";
    menu.Top = 6;
  }
  menu.Left = 0;
  menu.Colors = MenuColorsOfScheme();
  menu.Highlighted = highlighted;
  menu.Painting = kit::MenuPainting::Direct;
  menu.Help = kMainMenuKeys;
  return kit::RunMenu(menu);
}

int RunMaintenanceMenu() {
  kit::MenuSpec menu;
  menu.Title = "TITHORA";
  menu.Subtitle = "Maintenance Menu";
  menu.Items = {"change User password", "change Supervisory password", "Repair index files",
                "set new data file Path", "set Church data", "begin a new Year"};
  menu.Left = 40;
  menu.Top = 9;
  menu.Colors = MenuColorsOfScheme();
  menu.Highlighted = 1;
  menu.Painting = kit::MenuPainting::Pushed;
  menu.Help = kMaintenanceMenuKeys;
  return kit::RunMenu(menu);
}

}  // namespace

TaskNumber ChooseTask() {
  int mainChoice = kExitToDos;
  TaskNumber taskNumber = kLogOff;
  for (;;) {
    // The last choice is highlighted again: after Esc in the maintenance menu, the main menu comes
    // back with "Maintenance menu" marked.
    mainChoice = RunMainMenu(mainChoice);
    if (mainChoice != kMaintenanceItem) {
      // The item number serves as the task number unchanged, so the order of the items and the
      // values of TaskNumber must agree.
      taskNumber = static_cast<TaskNumber>(mainChoice);
      break;
    }
    int maintenanceChoice = RunMaintenanceMenu();
    if (maintenanceChoice != 0) {
      // Items count from 1, and 0 means Esc: "Repair index files", the third, gives
      // kChangeUserPassword + 2. The maintenance tasks must stay consecutive in TaskNumber, in the
      // order of the menu.
      taskNumber = static_cast<TaskNumber>(kChangeUserPassword - 1 + maintenanceChoice);
      break;
    }
  }
  shell::CopyBackgroundScreen();
  return taskNumber;
}

}  // namespace program
