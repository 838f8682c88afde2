// The menus: the main menu, whose items depend on the level of the log-on,
// and the supervisor's maintenance menu.  ChooseTask turns a choice into a
// TaskNumber for the dispatch table:
//
//   0 log off (Esc in the main menu)   1-5 the user's items
//   6-8 the supervisor's items          9-14 the maintenance items
#pragma once

namespace shell {

// Shows the menus until a choice; on return the display shows
// BackgroundScreen again.
int ChooseTask();

}  // namespace shell
