// What a terminal shows, as end-to-end tests read it: rows of cells, each a
// character with its colours and attributes, parsed from the output of
// `tmux capture-pane -p -e -N`.
//
// Characters are held both as the Unicode glyph shown and as the PC code
// (code page 437) that shows as that glyph, so that tests compare with the
// program's own texts ("\xC4" for a single line).  Colours are PC colour
// numbers 0-15 whichever way the terminal was told: the 16-colour form
// (SGR 90-97), bold with 30-37, or 38;5;n; -1 is the terminal's own colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct ScreenCell {
  char32_t Glyph = U' ';
  unsigned char Character = ' ';  // PC code of the glyph; '?' for one outside code page 437
  int Foreground = -1;            // PC colour 0-15 (bright when shown bold); -1 the terminal's own
  int Background = -1;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
  bool operator==(const ScreenCell&) const = default;
};

struct Screen {
  int Columns = 0;
  int Rows = 0;
  std::vector<ScreenCell> Cells;  // row by row

  // Column and row are 1-based, as the program's coordinates.
  const ScreenCell& At(int column, int row) const;
  // The PC codes of a run of a row, cut at its end.
  std::string Text(int column, int row, int length) const;
  // A whole row, trailing blanks included.
  std::string Row(int row) const;
  // True when a row holds the text (PC codes).
  bool Contains(std::string_view text) const;
  // The screen as UTF-8 lines, for failure messages.
  std::string Dump() const;
};

// Parses a capture of a pane of the given size.
Screen ParseCapture(std::string_view captured, int columns, int rows);

// The PC code that shows as a Unicode glyph, or '?'.
unsigned char Cp437FromUnicode(char32_t glyph);

// A PC text as UTF-8.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace e2e
