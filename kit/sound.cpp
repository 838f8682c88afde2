/*
 * Plays the kit's beeps as short tones through host::Tone.
 */
#include "kit/sound.h"

#include "host/sound.h"

namespace kit {

void ErrorBeep() {
  host::Tone(1000, 75);
  host::Tone(500, 75);
}

void ShortBeep() { host::Tone(750, 75); }

}  // namespace kit
