// The menus: the main menu, whose items depend on the level of the log-on,
// and the supervisor's maintenance menu.  ChooseTask turns a choice into a
// TaskNumber for the dispatch table (task_numbers.h).
#pragma once

#include "program/task_numbers.h"

namespace program {

// Shows the menus until a choice; on return the display shows
// BackgroundScreen again.
TaskNumber ChooseTask();

}  // namespace program
