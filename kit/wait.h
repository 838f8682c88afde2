// Waiting for the user.
#pragma once

#include "kit/key_help.h"

namespace kit {

// Keys already typed are discarded; then every 100 ms the kit looks for a
// key or a mouse button gone down (host::KeyOrButtonPressed) for at most
// the given time, without limit when it is 0; then the keys typed are
// discarded, and with them the click of a button still held, so that its
// release acts on nothing.  True when a key or a button ended the wait.
bool TimedWait(int milliseconds);

// Waits without limit for a key or a mouse button, which is discarded
// (typed-ahead keys are discarded before and after).  With a page, F1
// shows it and the wait goes on.
void WaitForAnyKey(const HelpPage* help = nullptr);

// Pauses without reading keys.
void Delay(int milliseconds);

}  // namespace kit
