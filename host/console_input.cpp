// The keys of the console backend.
//
// Bytes are read from the input one at a time, so that nothing typed is
// held by the program longer than it takes to decode one key.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/console.h"
#include "host/console_state.h"
#include "host/keys.h"
#include "host/terminal_keys.h"

namespace host {
namespace console {
namespace {

// How long a terminal must be quiet after an ESC for it to be the Esc key
// and not the start of a sequence.
constexpr int kEscDelayMs = 50;
constexpr char kEsc = '\x1B';

// Bytes of a terminal's sequence read and not yet taken as a key.
std::string pending;
terminal::MouseButtons mouse;

// One byte, waiting as long as it takes; false when the input has ended
// (or failed, as the input of a lost terminal does).
bool ReadByte(char& byte) {
  for (;;) {
    detail::CheckForEnd();
    ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

bool ByteWithin(int milliseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, milliseconds) > 0;
}

// A key without a code here (a sequence of a key the PC has not) is still
// a key, KeyNone, which the caller refuses.
int TerminalKey() {
  if (pending.empty()) {
    char byte;
    if (!ReadByte(byte)) return kEndOfInput;
    pending.push_back(byte);
  }
  terminal::DecodedKey key = terminal::DecodeKey(pending, false, mouse);
  while (key.Length == 0) {
    char byte;
    bool more = ByteWithin(kEscDelayMs) && ReadByte(byte);
    if (more) pending.push_back(byte);
    key = terminal::DecodeKey(pending, !more, mouse);
  }
  pending.erase(0, key.Length);
  return key.Key;
}

int ByteKey() {
  char byte;
  if (!ReadByte(byte)) return kEndOfInput;
  if (byte == kEsc) return KeyEsc;
  return terminal::DecodeKey(std::string_view(&byte, 1), true, mouse).Key;
}

}  // namespace

int ReadKey() { return InputIsTerminal() ? TerminalKey() : ByteKey(); }

void DiscardTypedAhead() {
  if (!InputIsTerminal()) return;
  pending.clear();
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace console

bool KeyPressed() {
  console::detail::CheckForEnd();
  return !console::pending.empty() || console::ByteWithin(0);
}

// The console has no mouse.
bool KeyOrButtonPressed() { return KeyPressed(); }

int ReadKey() {
  int key = console::ReadKey();
  return key == console::kEndOfInput ? KeyEsc : key;
}

void DiscardKeys() { console::DiscardTypedAhead(); }

}  // namespace host
