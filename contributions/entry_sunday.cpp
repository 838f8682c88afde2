// The Sunday being entered and the keys that change it.
#include "contributions/entry_sunday.h"

#include "calendar/calendar.h"
#include "contributions/entry_window.h"
#include "host/keys.h"
#include "kit/beeps.h"
#include "kit/form.h"

namespace contributions {

uint8_t EntrySunday = 1;

namespace {

// Moves EntrySunday by one towards a bound, or beeps when it stands there.
void StepSunday(int step, int bound) {
  if (step > 0 ? EntrySunday >= bound : EntrySunday <= bound) {
    kit::RefusalBeep();
    return;
  }
  EntrySunday = static_cast<uint8_t>(EntrySunday + step);
  ShowSundayLabel();
}

}  // namespace

void SundayKeyHook(int& key, int& /*field*/, int& action) {
  if (key == host::KeyCtrlRight) {
    StepSunday(+1, calendar::QuarterLastSunday(4));
    key = host::KeyNone;
  } else if (key == host::KeyCtrlLeft) {
    StepSunday(-1, calendar::QuarterFirstSunday(1));
    key = host::KeyNone;
  }
  action = kit::FormActionNone;
}

}  // namespace contributions
