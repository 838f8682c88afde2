// Writing text, lines and areas on the display.
#include "kit/text.h"

#include "host/screen.h"

namespace kit {

uint8_t Attr(int foreground, int background) { return host::Attribute(foreground, background); }
// Sets bit 7 and leaves the colours in the other bits unchanged.
uint8_t Blink(uint8_t attribute) { return static_cast<uint8_t>(attribute | 0x80); }

// Characters left of column 1 are skipped one by one, so the rest keep their places: "ABCD"
// written at column -1 shows C in column 1. Past the right edge nothing more can show, so the loop
// ends.
void WriteText(int column, int row, std::string_view text, uint8_t attribute) {
  if (row < 1 || row > host::ScreenRows) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = column + static_cast<int>(i);
    if (c < 1) continue;
    if (c > host::ScreenColumns) break;
    host::CellAt(c, row) = host::Cell{static_cast<uint8_t>(text[i]), attribute};
  }
}

void WriteText(int column, int row, std::string_view text, int foreground, int background) {
  WriteText(column, row, text, Attr(foreground, background));
}

// A text longer than 80 gets a column below 1: length 82 gives -1, and WriteText then clips it at
// both ends.
int CentredColumn(int length) { return 40 - length / 2; }

// Both columns belong to the room. Between 20 and 60 there are 41, so 12 characters start at 20 +
// 29 / 2 = 34, with the odd blank on the right. A text wider than the room starts at a and is not
// cut at b.
int CentredColumnBetween(int a, int b, int length) {
  int room = b - a + 1;
  return length < room ? a + (room - length) / 2 : a;
}

void WriteCentred(int row, std::string_view text, uint8_t attribute) {
  WriteText(CentredColumn(static_cast<int>(text.size())), row, text, attribute);
}

void WriteCentredBetween(int a, int b, int row, std::string_view text, uint8_t attribute) {
  WriteText(CentredColumnBetween(a, b, static_cast<int>(text.size())), row, text, attribute);
}

// Reversed bounds fill nothing, which lets DrawFrame ask for the inside of a very narrow frame.
void FillArea(int x1, int y1, int x2, int y2, char character, uint8_t attribute) {
  for (int row = y1; row <= y2; ++row) {
    if (row < 1 || row > host::ScreenRows) continue;
    for (int column = x1; column <= x2; ++column) {
      if (column < 1 || column > host::ScreenColumns) continue;
      host::CellAt(column, row) = host::Cell{static_cast<uint8_t>(character), attribute};
    }
  }
}

void ClearArea(int x1, int y1, int x2, int y2, uint8_t attribute) {
  FillArea(x1, y1, x2, y2, ' ', attribute);
}

void HorizontalLine(int row, int x1, int x2, uint8_t attribute, char character) {
  FillArea(x1, row, x2, row, character, attribute);
}

// Reading stops at the first place off the screen, so the result may be shorter than length, and
// it is empty when the start itself is outside.
std::string ReadText(int column, int row, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    if (c < 1 || c > host::ScreenColumns || row < 1 || row > host::ScreenRows) break;
    text.push_back(static_cast<char>(host::CellAt(c, row).Character));
  }
  return text;
}

void ShowCursor() { host::SetCursorVisible(true); }
void HideCursor() { host::SetCursorVisible(false); }
void GotoXY(int column, int row) { host::SetCursorPosition(column, row); }

CursorState SaveCursor() { return {host::CursorColumn(), host::CursorRow(), host::CursorVisible()}; }

void RestoreCursor(const CursorState& state) {
  GotoXY(state.Column, state.Row);
  host::SetCursorVisible(state.Visible);
}

void ClearScreen(uint8_t attribute) {
  ClearArea(1, 1, host::ScreenColumns, host::ScreenRows, attribute);
  GotoXY(1, 1);
}

// Width 5 turns "abc" into "abc" and two blanks; width 2 turns it into "ab".
std::string PadRight(std::string_view text, size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Capitals(std::string_view text) {
  std::string capitals(text);
  for (char& c : capitals) c = Capital(c);
  return capitals;
}

}  // namespace kit
