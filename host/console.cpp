// The console backend: starting and ending, the output, the clock and the
// bell.  The keys are in console_input.cpp.
#include "host/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "host/backend.h"
#include "host/clock.h"
#include "host/console_state.h"
#include "host/core_state.h"
#include "host/dos_path.h"
#include "host/exit.h"
#include "host/io.h"
#include "host/platform.h"
#include "host/run_time_errors.h"
#include "host/screen.h"
#include "host/speaker.h"
#include "host/terminal_colors.h"
#include "host/terminal_signals.h"

namespace host {
namespace {
// Longest slice of a pause before it looks at the end flags.
constexpr int kSleepSliceMs = 100;
}  // namespace

namespace console {
namespace {

bool inputIsTerminal = false;
bool outputIsTerminal = false;
bool modesSaved = false;
termios modesAtStart{};
termios keyModes{};
bool inKeyMode = false;
bool atLineStart = true;
bool colorsSet = false;
bool ending = false;  // the end steps run: output failures are ignored

// Writes all of the bytes, looking at the end flags after an interruption;
// false on a failure (errno set, 0 for a write that took nothing).
bool WriteAll(std::string_view bytes) {
  return host::WriteAll(STDOUT_FILENO, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                        detail::CheckForEnd);
}

// The terminal modes of the input, when it is a terminal: single keys
// without echo, or the modes the program found (line editing and echo).
void UseKeyMode() {
  if (!modesSaved || inKeyMode) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &keyModes);
  inKeyMode = true;
}

void UseLineMode() {
  if (!modesSaved || !inKeyMode) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &modesAtStart);
  inKeyMode = false;
}

void WriteSequence(const std::string& sequence) {
  if (outputIsTerminal) Write(sequence);
}

std::string SgrColor(int ansiColor, int darkBase, int brightBase) {
  return std::to_string(ansiColor < 8 ? darkBase + ansiColor : brightBase + ansiColor - 8);
}

}  // namespace

bool InputIsTerminal() { return inputIsTerminal; }

void Write(std::string_view text) {
  if (text.empty()) return;
  detail::CheckForEnd();
  if (!WriteAll(text)) RunTimeError(errno != 0 ? DosErrorCode(errno) : kDiskWriteError, "writing to the console");
  // The line is open unless the text ends with a line feed (a bell after
  // it moves nothing).
  size_t last = text.find_last_not_of('\a');
  if (last != std::string_view::npos) atLineStart = text[last] == '\n';
}

void WriteLine(std::string_view text) {
  Write(text);
  Write("\n");
}

void EndOpenLine() {
  if (!atLineStart) Write("\n");
}

void SetColors(int foreground, int background) {
  WriteSequence("\x1B[" + SgrColor(terminal::AnsiColorOf(foreground), 30, 90) + ";" +
                SgrColor(terminal::AnsiColorOf(background & 7), 40, 100) + "m");
  colorsSet = colorsSet || outputIsTerminal;
}

void ClearScreen() { WriteSequence("\x1B[2J\x1B[H"); }

void RunTimeError(int errorNumber, std::string_view failure) {
  SetEndMessage("Runtime error " + std::to_string(errorNumber) + ": " + std::string(failure));
  Halt(errorNumber);
}

namespace detail {

void CheckForEnd() {
  if (ending || EndedBySignal()) return;
  int signal = terminal::PendingEndSignal();
  if (signal == 0) return;
  core::MarkEndedBySignal();
  Halt(128 + signal);
}

}  // namespace detail
}  // namespace console

void StartPlatform() {
  console::inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
  console::outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  core::ResetState(true, 0x07);
  terminal::InstallSignalHandlers();
  if (console::inputIsTerminal && ::tcgetattr(STDIN_FILENO, &console::modesAtStart) == 0) {
    console::modesSaved = true;
    // Keys one at a time without echo.  Ctrl-C still interrupts; the keys
    // that would suspend or dump the program are plain keys here, since a
    // stopped program could not give the terminal back.
    console::keyModes = console::modesAtStart;
    console::keyModes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    console::keyModes.c_cc[VMIN] = 1;
    console::keyModes.c_cc[VTIME] = 0;
    console::keyModes.c_cc[VSUSP] = _POSIX_VDISABLE;
    console::keyModes.c_cc[VQUIT] = _POSIX_VDISABLE;
    console::UseKeyMode();
  }
}

void Flush() { core::FlushDone(); }

void Sleep(int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    console::detail::CheckForEnd();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    ::poll(nullptr, 0, static_cast<int>(std::min<long>(left.count(), kSleepSliceMs)));
  }
}

void Bell() { console::Write("\a"); }

void Tone(int /*hertz*/, int milliseconds) {
  Bell();
  Sleep(milliseconds);
}

namespace backend {

void StopPlatform() {
  if (console::ending) return;
  console::ending = true;
  // Best effort: the console may be what failed.
  if (console::outputIsTerminal) {
    if (console::colorsSet) console::WriteAll("\x1B[0m");
    if (!console::atLineStart) console::WriteAll("\n");
  }
  console::UseLineMode();
}

void TerminateProcess(int exitCode) { std::exit(exitCode); }

}  // namespace backend
}  // namespace host
