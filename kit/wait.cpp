// Waiting for the user.
#include "kit/wait.h"

#include "host/clock.h"
#include "host/keys.h"

namespace kit {

bool TimedWait(int milliseconds) {
  host::DiscardKeys();
  bool keyPressed = false;
  // Time is counted in whole steps of 100: a wait of 250 looks at 0, 100 and 200 and lasts 300.
  // Looking comes before sleeping, so a button already down ends it at once.
  for (int waited = 0; milliseconds == 0 || waited < milliseconds; waited += 100) {
    if (host::KeyOrButtonPressed()) {
      keyPressed = true;
      break;
    }
    host::Sleep(100);
  }
  host::DiscardKeys();
  return keyPressed;
}

void WaitForAnyKey(const HelpPage* help) {
  if (help == nullptr) {
    TimedWait(0);
    return;
  }
  host::DiscardKeys();
  for (;;) {
    while (!host::KeyOrButtonPressed()) host::Sleep(100);
    if (!host::KeyPressed() || host::ReadKey() != host::KeyF1) break;
    ShowKeyHelp(*help);
  }
  host::DiscardKeys();
}

void Delay(int milliseconds) { host::Sleep(milliseconds); }

}  // namespace kit
