// Starting and ending the platform that stands in for the PC.  The program
// calls StartPlatform once, first of all; the end steps run inside Halt.
#pragma once

namespace host {

// Takes over the terminal (or, in the headless backend, resets the
// simulated machine).
void StartPlatform();

}  // namespace host
