// State of the console backend shared by its output and its input.  Not
// for use outside host/.
#pragma once

namespace host::console::detail {

// Ends the program through its exit path when a signal asked for it.
void CheckForEnd();

// The terminal modes of the input, when it is a terminal: single keys
// without echo, or the modes the program found (line editing and echo).
void UseKeyMode();
void UseLineMode();

}  // namespace host::console::detail
