// The signals that the terminal backend handles.  The handlers only set a
// flag; the waits of the program (ReadKey, KeyPressed, Sleep) look at the
// flags and end the program through its exit path, or redraw the screen
// after a resize.
//
//   SIGTERM, SIGHUP, SIGINT  end the program (exit code 128 + the signal)
//   SIGWINCH                 the terminal changed its size
//   SIGPIPE                  ignored: a write to a lost terminal fails instead
//   SIGXFSZ                  ignored: a write past the file-size limit fails
//                            (EFBIG) and takes the program's error path
//
// In raw mode the terminal itself sends no SIGINT, SIGQUIT or SIGTSTP; a
// SIGINT from another process ends the program as SIGTERM does.
#pragma once

namespace host::terminal {

// Installs the handlers, over those that ncurses sets up for itself.
void InstallSignalHandlers();

// The signal that asks the program to end, or 0.
int PendingEndSignal();

// True once after each change of the terminal's size.
bool TakeResize();

}  // namespace host::terminal
