// The Sunday whose gifts are being entered, and the keys that change it.
//
// EntrySunday is CurrentSunday when the entry starts; Ctrl-Left and
// Ctrl-Right move it while an envelope's amounts are typed, always within
// the Sundays of the year (1 to QuarterLastSunday(4)), and it stays as
// chosen for the following envelopes until the entry ends.
#pragma once

#include <cstdint>

namespace contributions {

extern uint8_t EntrySunday;

// The amount form's per-key procedure (kit::FormKeyProc).  Ctrl-Right and
// Ctrl-Left step EntrySunday and show its label, or sound the short beep at
// the end of the year; either key becomes 0, so that the form ignores it.
// Other keys pass unchanged; the action is always no action.
void SundayKeyHook(int& key, int& field, int& action);

}  // namespace contributions
