// The terminal side of the display: ncursesw draws the 80x25 display memory
// at the top left of the terminal, only the cells that changed since the
// last time, and puts the cursor where the display memory has it.
//
// Glyphs: code page 437 as Unicode in a UTF-8 locale; in another, the
// characters the locale's set has (terminal_charset.h) in that set, and the
// terminal's line-drawing set (ACS) for lines, blocks and a few signs, and
// plain ASCII for the rest.
//
// A terminal smaller than 80x25 shows one line that names the size it has
// and the size needed instead of the screen; whoever brings the terminal up
// to date waits until it is large enough.  A resize draws everything again.
#pragma once

#include "host/terminal_colors.h"

namespace host::terminal {

// Takes over the terminal: the alternate screen, raw mode without echo,
// colours, the mouse (unless TITHORA_MOUSE=off), and a terminal smaller
// than 80x25 asked to grow to it.  Ends the process with a message naming
// TERM and kExitTerminalUnusable when the terminal cannot be used at all
// (unknown, dumb).
void StartDisplay();

// Gives the terminal back as it was (the size it had too, while the window
// is still the size it was asked to take); a terminal without an alternate
// screen is left cleared.  Does nothing when not started.
void StopDisplay();

// Gives the terminal back as StopDisplay does, for a suspend; ResumeDisplay
// takes it again, the next drawing a full one.
void SuspendDisplay();
void ResumeDisplay();

bool DisplayStarted();

ColorMode DisplayColorMode();

// Takes in a change of the terminal's size: the next drawing is a full one.
void TakeInNewSize();

bool LargeEnough();

// The one line shown while the terminal is too small.
void ShowSizeMessage();

// Draws what changed in the display memory, and the cursor.
void DrawDisplay();

void RingBell();

}  // namespace host::terminal
