// The terminal backend of the host layer: the program's platform on a Linux
// terminal through ncursesw.  Starting and ending, the clock, the bell and
// bringing the terminal up to date live here; the display, the keyboard and
// the signals have files of their own (terminal_display, terminal_input,
// terminal_signals).
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "host/backend.h"
#include "host/clock.h"
#include "host/core_state.h"
#include "host/exit.h"
#include "host/platform.h"
#include "host/screen.h"
#include "host/speaker.h"
#include "host/terminal_display.h"
#include "host/terminal_input.h"
#include "host/terminal_signals.h"

namespace host {
namespace {

// Longest slice of a pause before it looks at the end flags.
constexpr int kSleepSliceMs = 100;

// While the terminal is smaller than the screen the program stands still:
// the size message is shown and typed keys are dropped until it is large
// enough, but for those that end the program there.
void WaitForLargeEnoughTerminal() {
  while (!terminal::LargeEnough()) {
    terminal::ShowSizeMessage();
    terminal::DropInputUnlessQuit(kSleepSliceMs);
    if (EndedBySignal()) return;
    terminal::CheckForEnd();
    if (terminal::TakeResize()) terminal::TakeInNewSize();
  }
}

}  // namespace

void StartPlatform() {
  terminal::StartDisplay();
  core::ResetState(terminal::DisplayColorMode() != terminal::ColorMode::Monochrome, 0x07);
  terminal::InstallSignalHandlers();
}

void Flush() {
  if (!terminal::DisplayStarted() || EndedBySignal()) return;
  if (terminal::TakeResize()) terminal::TakeInNewSize();
  WaitForLargeEnoughTerminal();
  terminal::DrawDisplay();
  core::FlushDone();
}

void Sleep(int milliseconds) {
  Flush();
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    terminal::CheckForEnd();
    if (EndedBySignal()) return;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    poll(nullptr, 0, static_cast<int>(std::min<long>(left.count(), kSleepSliceMs)));
    Flush();  // a resize meanwhile draws the screen again
  }
}

void Bell() { terminal::RingBell(); }

void Tone(int /*hertz*/, int milliseconds) {
  Bell();
  Sleep(milliseconds);
}

namespace backend {

void StopPlatform() { terminal::StopDisplay(); }

void TerminateProcess(int exitCode) { std::exit(exitCode); }

}  // namespace backend
}  // namespace host
