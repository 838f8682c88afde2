// BackgroundScreen: an off-screen picture of the whole display, built once
// at start-up and never changed.  The log-on, the menus and the full-screen
// tasks copy it back to wipe away what they left.
//
//   rows 1-23  character 176 (light shade), red on black
//   row 24     a single line (character 196), green on black
//   row 25     the notice, centred, cyan on black
#pragma once

#include <string_view>

namespace shell {

// One line that names the program and the help key, true on every screen
// it shows under.
extern const std::string_view kBackgroundNotice;

void BuildBackgroundScreen();
bool BackgroundScreenExists();
void DisposeBackgroundScreen();

// Brings the background onto the display sliding down from the top: in 25
// steps, 50 ms apart, step i shows its bottom i rows on display rows 1..i.
void SlideInBackgroundScreen();

// Copies the background onto the display (does nothing before it exists).
void CopyBackgroundScreen();

}  // namespace shell
