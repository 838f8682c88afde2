// The program's two beeps: the error beep (1000 Hz for 75 ms, then 500 Hz
// for 75 ms) and the short beep (750 Hz for 75 ms).
#pragma once

namespace kit {

void ErrorBeep();
void ShortBeep();

// The short beep of a key refused: while more keys are already waiting,
// the bell without its pause, so that keys typed or pasted ahead never
// leave the program behind the keyboard.
void RefusalBeep();

}  // namespace kit
