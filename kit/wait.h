// Waiting for the user.
#pragma once

namespace kit {

// Keys already typed are discarded; then every 100 ms the kit looks for a
// key (a mouse button arrives as a key) for at most the given time, without
// limit when it is 0; then the keys typed are discarded.  True when a key
// ended the wait.
bool TimedWait(int milliseconds);

// Waits without limit for a key, which is discarded (typed-ahead keys are
// discarded before and after).
void WaitForAnyKey();

// Pauses without reading keys.
void Delay(int milliseconds);

}  // namespace kit
