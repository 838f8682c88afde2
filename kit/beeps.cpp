// The program's two beeps.
#include "kit/beeps.h"

#include "host/clock.h"
#include "host/keys.h"
#include "host/speaker.h"

namespace kit {

// On the terminal each beep is one bell; the length of its tones stays as
// a pause.
void ErrorBeep() {
  host::Bell();
  host::Sleep(150);
}

void ShortBeep() {
  host::Bell();
  host::Sleep(75);
}

void RefusalBeep() {
  host::Bell();
  if (!host::KeyPressed()) host::Sleep(75);
}

}  // namespace kit
