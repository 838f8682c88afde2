// State of the console backend shared by its output and its input.  Not
// for use outside host/.
#pragma once

namespace host::console::detail {

// Ends the program through its exit path when a signal asked for it.
void CheckForEnd();

}  // namespace host::console::detail
