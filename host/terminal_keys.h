// Turning what a terminal sends into the key codes of host/keys.h.
//
// A key arrives as one byte (a character or a control code) or as an escape
// sequence: ESC [ ... (CSI) or ESC O x (SS3) for the function, cursor and
// editing keys of xterm, tmux/screen, rxvt and the Linux console, ESC [ < ...
// M/m or ESC [ M b x y for the mouse, ESC and a letter for Alt with that
// letter, ESC and a digit for Alt with that digit (F1..F9, Alt-0 F10).
//
// Invariants: DecodeKey never reads past the bytes it is given, never takes
// zero bytes when noMoreBytes is set and there is at least one byte, and only
// asks for more (Length 0) while the bytes are a sequence that has begun.
// 127 is Backspace, LF is Enter; NUL gives no key.  A UTF-8 character
// (the terminal's encoding) that the PC character set has is the key of its
// PC code (host::PcCharacterKey: ü is code 129); one the set lacks, and a
// byte that is no UTF-8, is KeyForeignCharacter, which every field refuses
// with the beep.  A terminal of another character set (UseTerminalCharacters)
// sends a character above 127 as one byte, which its table turns into the
// PC code in the same way.
#pragma once

#include <cstddef>
#include <string_view>

#include "host/terminal_charset.h"

namespace host::terminal {

// Which mouse buttons the terminal has reported down.  A click is reported
// when its last button comes up, so that pressing both buttons is one key
// (both buttons) and not a left or right button first.
struct MouseButtons {
  bool Left = false;
  bool Right = false;
  bool Middle = false;
  bool BothSeen = false;  // both (or the middle one) were down in this click
};

struct DecodedKey {
  int Key = 0;        // the key code; KeyNone when the bytes give no key
  size_t Length = 0;  // bytes taken; 0 when a sequence has begun and is not complete
  int Column = 0;     // a mouse button: where the terminal reported it (1-based)
  int Row = 0;
};

// Decodes the first key of bytes.  noMoreBytes says that the terminal has
// been quiet long enough (the Esc delay, 50 ms unless ESCDELAY says) for what is there to be all there is:
// an ESC alone is then the Esc key, and a sequence cut short gives Esc.
DecodedKey DecodeKey(std::string_view bytes, bool noMoreBytes, MouseButtons& mouse);

// The terminal's character set, when it is not UTF-8; null for UTF-8 (as
// at the start).  The characters must outlive their use.
void UseTerminalCharacters(const TerminalCharacters* characters);

}  // namespace host::terminal
