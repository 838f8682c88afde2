// Placeholder of the terminal backend; replaced by the ncursesw backend.
#include <cstdlib>

#include "host/backend.h"
#include "host/clock.h"
#include "host/keys.h"
#include "host/platform.h"
#include "host/screen.h"
#include "host/sound.h"
#include "host/core_state.h"

namespace host {
void StartPlatform() { core::ResetState(true, 0x07); }
bool KeyPressed() { return false; }
int ReadKey() { return KeyEsc; }
void DiscardKeys() {}
LocalTime Now() { return LocalTime{2026, 12, 22, 10, 0, 0, 2}; }
void Sleep(int) {}
void Flush() {}
void Bell() {}
void Tone(int, int) {}
namespace backend {
void StopPlatform() {}
void TerminateProcess(int exitCode) { std::exit(exitCode); }
}  // namespace backend
}  // namespace host
