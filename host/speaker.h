// The PC speaker.  On the terminal every tone is one bell; the length of
// the tone stays as a pause, so the rhythm of the program is kept.
#pragma once

namespace host {

void Bell();

// One tone of a frequency and a length: a bell, then a pause of that length.
void Tone(int hertz, int milliseconds);

}  // namespace host
