// What each backend (terminal or headless) provides to the common part of
// the host layer.  Not for use outside host/.
#pragma once

namespace host::backend {

// Gives the terminal back as it was when the program started.  Safe to call
// when the platform never started or has already stopped.
void StopPlatform();

[[noreturn]] void TerminateProcess(int exitCode);

}  // namespace host::backend
