// The 80x25 text display, held as the PC holds it: one cell per position,
// each a character code of the PC character set (code page 437) and a
// colour attribute (foreground in bits 0-3, background in bits 4-6, blink
// in bit 7).  Every drawing operation of the program writes into this
// memory; the backend brings the terminal up to date from it whenever the
// program waits for input or time, and between waits when a window went up
// or down or about 30 ms have passed (see FlushIfDue): what is drawn is seen
// before slow work, while a screen changed for every record read costs the
// terminal no more than about 30 redraws a second.
//
// Coordinates are 1-based: column 1..80, row 1..25.
#pragma once

#include <array>
#include <cstdint>

namespace host {

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

struct Cell {
  uint8_t Character = ' ';
  uint8_t Attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

using ScreenImage = std::array<Cell, ScreenColumns * ScreenRows>;

// The display memory.
ScreenImage& Display();

// The cell at column, row (1-based); both must lie on the screen.
Cell& CellAt(int column, int row);

inline uint8_t Attribute(int foreground, int background) {
  return static_cast<uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}
inline int ForegroundOf(uint8_t attribute) { return attribute & 0x0F; }
inline int BackgroundOf(uint8_t attribute) { return (attribute >> 4) & 0x07; }
inline bool BlinkOf(uint8_t attribute) { return (attribute & 0x80) != 0; }

// Cursor: shown or hidden, at a column and row.
void SetCursorPosition(int column, int row);
void SetCursorVisible(bool visible);
int CursorColumn();
int CursorRow();
bool CursorVisible();

// True on a display that shows colours; false on a monochrome one.  Fixed
// when the backend starts.
bool IsColorDisplay();

// Brings the terminal up to date with the display memory now.  Backends
// also do it by themselves before every wait.
void Flush();

// Flush, when one is owed (OweFlush) or about 30 ms have passed since the
// last.  Called by the key test and before file work; costs a look at the
// clock otherwise.
void FlushIfDue();

// Asks for a flush at the next FlushIfDue or wait: the kit calls it when
// a window goes up or down.
void OweFlush();

// The attribute that stood at the cursor position when the program started:
// the end of the program clears the screen to it.
uint8_t StartupAttribute();

// Unicode code point of a PC character code, for showing it.
char32_t Cp437ToUnicode(uint8_t code);

// The PC character code above 127 of a Unicode code point, for a character
// typed; 0 when the PC set has none there (the codes below 128 are typed as
// ASCII and control keys, never as their glyphs).
uint8_t UnicodeToCp437(char32_t codePoint);

}  // namespace host
