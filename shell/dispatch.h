// The dispatch table: turns the TaskNumber of a menu choice into its task.
#pragma once

namespace shell {

// Set by TaskNumber 0 (Esc in the main menu); the main loop then logs off.
extern bool LogOffRequested;

void DispatchTask(int taskNumber);

}  // namespace shell
