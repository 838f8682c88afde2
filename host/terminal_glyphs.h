// How a PC character is shown where the locale cannot show Unicode: by a
// character of the terminal's line-drawing set (the VT100 graphics that
// ncurses calls ACS: lines, corners, blocks, a few signs) where one comes
// close, else by a plain ASCII character.  Double lines become single ones;
// accented letters lose their accents.
#pragma once

#include <cstdint>

namespace host::terminal {

struct FallbackGlyph {
  char AcsLetter;  // the VT100 letter of the line-drawing character ('q' a line), or 0
  char Ascii;      // the plain ASCII character for it
};

FallbackGlyph FallbackOf(uint8_t code);

}  // namespace host::terminal
