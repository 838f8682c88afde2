// The fatal error of the indexed-file layer as the full-screen program
// shows it: the "Turbo Access Error" window.  The program sets it as the
// layer's display (store::SetFatalErrorDisplay) when it starts.
#pragma once

namespace store {

// A window over the current screen, a key, and row 24 cleared.
void ShowAccessErrorWindow(int errorNumber, bool reportWritten);

}  // namespace store
