// The fatal error of the indexed-file layer as the full-screen program
// shows it: the "Turbo Access Error" window.  The program sets it as the
// layer's display (store::SetFatalErrorDisplay) when it starts.
#pragma once

#include <cstdint>
#include <string_view>

namespace store {

// A window over the current screen, a key, and row 24 cleared.  The file
// and record are left to TACCESS.ERR.
void ShowAccessErrorWindow(int errorNumber, std::string_view fileName, int32_t record, bool reportWritten);

}  // namespace store
