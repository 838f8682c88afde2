// The dispatch table: turns the TaskNumber of a menu choice into its task.
#pragma once

#include "program/task_numbers.h"

namespace program {

// Set by kLogOff (Esc in the main menu); the main loop then logs off.
extern bool LogOffRequested;

void DispatchTask(TaskNumber taskNumber);

}  // namespace program
