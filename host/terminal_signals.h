// The signals that the terminal backend handles.  The handlers only set a
// flag; the waits of the program (ReadKey, KeyPressed, Sleep) look at the
// flags and end the program through its exit path, or redraw the screen
// after a resize.
//
//   SIGTERM, SIGHUP, SIGINT  end the program (exit code 128 + the signal)
//   SIGWINCH                 the terminal changed its size
//   SIGTSTP                  suspend the program, as Ctrl-Z does
//   SIGCONT                  draw everything again (after a SIGSTOP)
//   SIGPIPE                  ignored: a write to a lost terminal fails instead
//   SIGXFSZ                  ignored: a write past the file-size limit fails
//                            (EFBIG) and takes the program's error path
//
// In raw mode the terminal itself sends no SIGINT, SIGQUIT or SIGTSTP (the
// input turns Ctrl-Z into a suspend of its own); a SIGINT from another
// process ends the program as SIGTERM does.
#pragma once

namespace host::terminal {

// Installs the handlers, over those that ncurses sets up for itself.
void InstallSignalHandlers();

// The signal that asks the program to end, or 0.
int PendingEndSignal();

// True once after each SIGTSTP.
bool TakeSuspendRequest();

// Stops the program's process group as SIGTSTP stops it by default; returns
// when it goes on (at once where the group cannot be stopped).
void StopThisJob();

// True once after each change of the terminal's size.
bool TakeResize();

}  // namespace host::terminal
