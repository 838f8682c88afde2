// Writing on the display: text at a position in given colours, centred
// text, filled areas and lines, the cursor.  Texts are strings of PC
// character codes (code page 437), one byte a character.  Whatever would
// fall outside the 80x25 screen is clipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// Characters of the PC character set that the program draws with.
constexpr char kMaskChar = '\x0F';         // shown for each typed password character
constexpr char kPointerChar = '\x10';      // right-pointing triangle
constexpr char kArrowUpChar = '\x18';
constexpr char kArrowDownChar = '\x19';
constexpr char kArrowRightChar = '\x1A';
constexpr char kArrowLeftChar = '\x1B';
constexpr char kLightShadeChar = '\xB0';
constexpr char kSingleLineChar = '\xC4';
constexpr char kFullBlockChar = '\xDB';
constexpr char kUpperHalfBlockChar = '\xDF';
constexpr char kMiddleDotChar = '\xFA';    // empty place of an entry field

// Colours of the text display.
enum Color : int {
  Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGray = 7,
  DarkGray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12,
  LightMagenta = 13, Yellow = 14, White = 15,
};

// The attribute byte of a foreground and a background colour; Blink adds
// the blink bit.
uint8_t Attr(int foreground, int background);
uint8_t Blink(uint8_t attribute);

void WriteText(int column, int row, std::string_view text, uint8_t attribute);
void WriteText(int column, int row, std::string_view text, int foreground, int background);

// First column of a text centred on the whole screen: 40 - (length div 2).
int CentredColumn(int length);
// First column of a text centred between columns a and b:
// a + ((b - a + 1) - length) div 2 when the text is shorter than the room,
// else a.
int CentredColumnBetween(int a, int b, int length);

void WriteCentred(int row, std::string_view text, uint8_t attribute);
void WriteCentredBetween(int a, int b, int row, std::string_view text, uint8_t attribute);

// Fills the area from column x1, row y1 to column x2, row y2 (inclusive).
void FillArea(int x1, int y1, int x2, int y2, char character, uint8_t attribute);
void ClearArea(int x1, int y1, int x2, int y2, uint8_t attribute);
// A run of one character across a row, from column x1 to x2.
void HorizontalLine(int row, int x1, int x2, uint8_t attribute, char character = kSingleLineChar);

// The text shown from column x, row y, length n (PC codes).
std::string ReadText(int column, int row, int length);

void ShowCursor();
void HideCursor();
void GotoXY(int column, int row);

// Where the cursor stands and whether it shows: kept by the input screens
// so that they can put it back as they found it.
struct CursorState {
  int Column = 1;
  int Row = 1;
  bool Visible = false;
};
CursorState SaveCursor();
void RestoreCursor(const CursorState& state);

// Clears the whole screen to an attribute.
void ClearScreen(uint8_t attribute);

// Left-justifies a text in a width, padded with blanks or cut.
std::string PadRight(std::string_view text, size_t width);

// Letters a-z turned to capitals; every other character as it is.
char Capital(char c);
std::string Capitals(std::string_view text);

}  // namespace kit
