// The terminal backend's keyboard and mouse.
#include "host/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <string>

#include "host/core_state.h"
#include "host/exit.h"
#include "host/exit_codes.h"
#include "host/keys.h"
#include "host/screen.h"
#include "host/terminal_display.h"
#include "host/terminal_keys.h"
#include "host/terminal_signals.h"

namespace host {
namespace terminal {
namespace {

using Clock = std::chrono::steady_clock;

// How long the terminal must be quiet after an ESC for it to be the Esc key
// and not the start of a sequence: ESCDELAY (milliseconds) as the terminal
// libraries take it, else 50 ms.
constexpr int kDefaultEscDelayMs = 50;
constexpr int kLongestEscDelayMs = 10000;
// Longest a wait for a key sleeps before it looks at the end flags.
constexpr int kWakeMs = 100;
// How long the exit procedure of an end by a signal may go on asking for
// keys and pauses (which it gets at once) before the end is finished
// without it.
constexpr auto kEndGrace = std::chrono::seconds(2);

// Ctrl-Z: the terminal in raw mode sends it as a byte, not as SIGTSTP.
constexpr int kCtrlZ = 26;
constexpr int kCtrlC = 3;

struct QueuedKey {
  int Key;
  ClickPosition At;
};

std::string pendingBytes;  // read, not yet decoded (a sequence cut in two)
std::deque<QueuedKey> keys;  // decoded, not yet taken by the program
MouseButtons mouse;
Clock::time_point lastByteAt;
bool terminalLost = false;
int endCode = 0;  // of the end by a signal under way
Clock::time_point endStartedAt;

// Waits at most the time for the terminal to send something and reads it.
// Returns true when bytes were read.
bool ReadInput(int milliseconds) {
  if (terminalLost) return false;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, milliseconds) <= 0) return false;  // nothing, or a signal
  if ((input.revents & POLLIN) != 0) {
    char buffer[512];
    ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
      pendingBytes.append(buffer, static_cast<size_t>(count));
      lastByteAt = Clock::now();
      return true;
    }
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) terminalLost = true;
    return false;
  }
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) terminalLost = true;
  return false;
}

std::chrono::milliseconds EscDelay() {
  static const std::chrono::milliseconds delay = [] {
    const char* setting = std::getenv("ESCDELAY");
    char* end = nullptr;
    long value = setting != nullptr ? std::strtol(setting, &end, 10) : -1;
    bool given = setting != nullptr && end != setting && *end == 0 && value >= 0;
    return std::chrono::milliseconds(given ? std::min<long>(value, kLongestEscDelayMs) : kDefaultEscDelayMs);
  }();
  return delay;
}

bool TerminalQuiet() { return Clock::now() - lastByteAt >= EscDelay(); }

int MillisecondsUntilQuiet() {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastByteAt + EscDelay() - Clock::now());
  return std::clamp(static_cast<int>(left.count()) + 1, 1, kWakeMs);
}

// Stops the program as the shell stops a job, the terminal given back as at
// the end; when the shell lets it go on (fg), it takes the terminal again
// and draws the screen as it was.  Where nobody can continue a stopped job
// (no job control), the stop does not happen and the screen comes back at
// once.
void Suspend() {
  SuspendDisplay();
  StopThisJob();
  ResumeDisplay();
  pendingBytes.clear();
  mouse = MouseButtons{};
}

void DecodePending() {
  bool quiet = TerminalQuiet();
  while (!pendingBytes.empty()) {
    DecodedKey key = DecodeKey(pendingBytes, quiet, mouse);
    if (key.Length == 0) break;
    pendingBytes.erase(0, key.Length);
    if (key.Key == kCtrlZ) {
      Suspend();
      return;
    }
    ClickPosition at;
    if (key.Key == KeyLeftButton) at = {key.Column, key.Row};
    if (key.Key != KeyNone) keys.push_back({key.Key, at});
  }
}

void ReadAllWaiting() {
  // Bounded, so that a terminal that never stops sending cannot hold us.
  for (int round = 0; round < 64 && ReadInput(0); ++round) {
  }
}

}  // namespace

void CheckForEnd() {
  if (!EndedBySignal() && TakeSuspendRequest()) Suspend();
  if (EndedBySignal()) {
    if (endCode != 0 && Clock::now() - endStartedAt > kEndGrace) Halt(endCode);
    return;
  }
  int signal = PendingEndSignal();
  if (signal == 0 && !terminalLost) return;
  endCode = 128 + (signal != 0 ? signal : SIGHUP);
  endStartedAt = Clock::now();
  core::MarkEndedBySignal();
  Halt(endCode);
}

void DropInputUnlessQuit(int milliseconds) {
  ReadInput(pendingBytes.empty() ? milliseconds : std::min(milliseconds, MillisecondsUntilQuiet()));
  DecodePending();
  for (const QueuedKey& key : keys) {
    if (key.Key == 'q' || key.Key == 'Q' || key.Key == KeyEsc || key.Key == kCtrlC || key.Key == KeyAltX) {
      keys.clear();
      core::MarkEndedBySignal();  // nothing can be shown: the end shows nothing
      Halt(kExitTerminalTooSmall);
    }
  }
  keys.clear();
}

}  // namespace terminal

bool KeyPressed() {
  // A key test may come for every record or printed character: the
  // terminal is drawn at most about every 30 ms from here.
  FlushIfDue();
  terminal::CheckForEnd();
  if (EndedBySignal()) return true;
  terminal::ReadAllWaiting();
  terminal::CheckForEnd();
  terminal::DecodePending();
  return !terminal::keys.empty();
}

bool KeyOrButtonPressed() {
  bool key = KeyPressed();
  const terminal::MouseButtons& held = terminal::mouse;
  return key || held.Left || held.Right || held.Middle;
}

int ReadKey() {
  Flush();
  for (;;) {
    terminal::CheckForEnd();
    if (EndedBySignal()) return KeyEsc;
    terminal::DecodePending();
    if (!terminal::keys.empty()) {
      terminal::QueuedKey key = terminal::keys.front();
      terminal::keys.pop_front();
      core::SetLastClickPosition(key.At);
      return key.Key;
    }
    int wait = terminal::pendingBytes.empty() ? terminal::kWakeMs : terminal::MillisecondsUntilQuiet();
    terminal::ReadInput(wait);
    Flush();  // a resize meanwhile draws the screen again
  }
}

void DiscardKeys() {
  terminal::ReadAllWaiting();
  terminal::pendingBytes.clear();
  terminal::keys.clear();
  terminal::mouse = terminal::MouseButtons{};  // a click under way began before
}

}  // namespace host
