// State of the host layer shared by both backends.  Not for use outside
// host/.
#pragma once

#include <cstdint>
#include <ctime>

#include "host/clock.h"
#include "host/keys.h"

namespace host::core {

// Resets display, cursor and exit state to what a freshly started machine
// has; the backends call it from StartPlatform.
void ResetState(bool colorDisplay, uint8_t startupAttribute);

// Forgets the end message of an earlier end (headless tests run many).
void ClearEndMessage();

// The fields of a broken-down time.
LocalTime LocalTimeOf(const std::tm& tm);

// Marks the end that is under way as caused by a signal or a lost terminal.
void MarkEndedBySignal();

// The position that LastClickPosition reports, set by a backend's ReadKey
// for each key it returns.
void SetLastClickPosition(ClickPosition position);

// A backend's Flush has brought the terminal up to date.
void FlushDone();

}  // namespace host::core
