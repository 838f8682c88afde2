// The keyboard and mouse of the terminal backend: the bytes the terminal
// sends are read without blocking the program longer than 100 ms at a time,
// turned into key codes (host/terminal_keys.h) and queued for ReadKey.
//
// Every wait of the program passes through here or through Sleep, and each
// looks at the end flags: a signal that asks the program to end, or the
// loss of the terminal, ends it through host::Halt.  While that end is
// under way, nothing waits any more: a key is always there (Esc) and a
// pause takes no time, so that the exit procedure gets through; one that
// still asks for keys after two seconds is cut short (Halt again), so that
// the end comes whatever the procedure does.
//
// Ctrl-Z (the byte, or SIGTSTP sent by another process) suspends the
// program at the next wait or key test: the terminal is given back as at
// the end, the job stops, and when it goes on the screen is drawn again
// from the display memory, exactly as it was.
#pragma once

namespace host::terminal {

// Ends the program through its exit path when a signal asked for it or the
// terminal is gone; returns otherwise.
void CheckForEnd();

// While the terminal is too small: reads what the terminal sends within
// the time and drops it (typed keys are not passed on), but q, Esc, Ctrl-C
// and Alt X end the program with kExitTerminalTooSmall, and Ctrl-Z
// suspends it as anywhere else.
void DropInputUnlessQuit(int milliseconds);

}  // namespace host::terminal
