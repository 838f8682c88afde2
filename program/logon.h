// The title screen and the log-on.  Every log-on starts at the title screen,
// which names the program, shows today's date and waits for F10 (log on) or
// Alt X (quit).  The password typed decides the level of the work that
// follows (IsSupervisor); three wrong passwords end the program.
#pragma once

namespace program {

// Returns only after a successful log-on, with IsSupervisor set; otherwise
// ends the program with 0 (Alt X) or 255 (three wrong passwords).  A
// damaged password of the other level is said after the log-on.
void TitleScreen();

// Asks for the password; true when it is one of the two.  Sets IsSupervisor.
bool AskPassword();

}  // namespace program
