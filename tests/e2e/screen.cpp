// The terminal's screen as end-to-end tests read it.
#include "tests/e2e/screen.h"

#include <array>
#include <cstdint>
#include <map>

#include "host/screen.h"

namespace e2e {
namespace {

// The PC numbers blue 1 and red 4, ANSI the other way round; the table is
// its own inverse.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Glyphs of the VT100 line-drawing set, which tmux shows between SO and SI.
char32_t AcsGlyph(char32_t letter) {
  switch (letter) {
    case 'q': return U'\u2500';
    case 'x': return U'\u2502';
    case 'l': return U'\u250C';
    case 'k': return U'\u2510';
    case 'm': return U'\u2514';
    case 'j': return U'\u2518';
    case 't': return U'\u251C';
    case 'u': return U'\u2524';
    case 'w': return U'\u252C';
    case 'v': return U'\u2534';
    case 'n': return U'\u253C';
    case 'a': return U'\u2592';
    case 'h': return U'\u2593';
    case '0': return U'\u2588';
    case '~': return U'\u00B7';
    case 'f': return U'\u00B0';
    case 'g': return U'\u00B1';
    case 'y': return U'\u2264';
    case 'z': return U'\u2265';
    case '{': return U'\u03C0';
    case '}': return U'\u00A3';
    // Letters outside the table pass through unchanged, so ordinary text between SO and SI stays
    // readable.
    default: return letter;
  }
}

// Colours and attributes as the terminal was last told.
struct Pen {
  // The pen keeps the number as the terminal was told it, bright colours as 8-15, and PcColor
  // converts it when a cell is written. That is why bold may come before or after its colour.
  int Foreground = -1;  // ANSI colour number; -1 the terminal's own
  int Background = -1;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
  // Set by SO and cleared by SI, not by SGR codes, so ApplySgr has to carry it over a reset.
  bool LineDrawing = false;
};

// Swaps red and blue by the table and keeps the bright bit apart: ANSI 11 is 3 with bit 8 set, and
// kPcOfAnsi[3] is 6, so the result is 6 + 8 = 14.
int PcColor(int ansi, bool bold) {
  if (ansi < 0) return -1;
  if (ansi >= 16) return ansi;  // no PC colour: the test sees a number beyond 15
  int pc = kPcOfAnsi[ansi & 7] + (ansi & 8);
  // Bold brightens the eight basic colours: ANSI 3 in bold gives 6 + 8 = 14. A colour already
  // bright is left alone, since another 8 would push it past 15.
  if (bold && ansi < 8) pc += 8;
  return pc;
}

// Works in two passes, first splitting the parameters into numbers, then acting on them in order,
// because 38 and 48 need to look at the numbers that follow.
void ApplySgr(std::string_view parameters, Pen& pen) {
  std::vector<int> values;
  int value = 0;
  bool any = false;
  for (char c : parameters) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == ':') {
      values.push_back(value);
      value = 0;
      any = false;
    }
  }
  // An empty parameter list yields a single 0, so ESC [ m resets the pen just as ESC [ 0 m does.
  if (any || values.empty()) values.push_back(value);
  for (size_t i = 0; i < values.size(); ++i) {
    int v = values[i];
    if (v == 0) {
      bool lineDrawing = pen.LineDrawing;
      pen = Pen{};
      pen.LineDrawing = lineDrawing;
    } else if (v == 1) {
      pen.Bold = true;
    } else if (v == 22) {
      pen.Bold = false;
    } else if (v == 5 || v == 6) {
      pen.Blink = true;
    } else if (v == 25) {
      pen.Blink = false;
    } else if (v == 7) {
      pen.Reverse = true;
    } else if (v == 27) {
      pen.Reverse = false;
    } else if (v >= 30 && v <= 37) {
      pen.Foreground = v - 30;
    } else if (v >= 90 && v <= 97) {
      pen.Foreground = v - 90 + 8;
    } else if (v == 39) {
      pen.Foreground = -1;
    } else if (v >= 40 && v <= 47) {
      pen.Background = v - 40;
    } else if (v >= 100 && v <= 107) {
      pen.Background = v - 100 + 8;
    } else if (v == 49) {
      pen.Background = -1;
    } else if ((v == 38 || v == 48) && i + 1 < values.size()) {
      int& target = v == 38 ? pen.Foreground : pen.Background;
      if (values[i + 1] == 5 && i + 2 < values.size()) {
        target = values[i + 2];
        i += 2;
      } else if (values[i + 1] == 2 && i + 4 < values.size()) {
        // 256 lies above the 0-255 palette and PcColor returns it as it is, so a test can tell a
        // true colour from a palette one.
        target = 256;  // a true colour: no PC colour
        i += 4;
      }
    }
  }
}

// Decodes one UTF-8 character at text[i], advancing i.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  auto byte = static_cast<unsigned char>(text[i++]);
  if (byte < 0x80) return byte;
  // The lead byte tells how many continuation bytes follow, and the mask below keeps its payload
  // bits. For E2 94 80, extra is 2 and the mask 0x0F, leaving 2; adding 0x14 and 0x00, six bits at
  // a time, gives U+2500.
  int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  char32_t code = byte & (0x3F >> extra);
  // Text that ends inside a character ends the loop early, so i does not run past the end.
  for (int k = 0; k < extra && i < text.size(); ++k)
    code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  return code;
}

// The reverse of NextCodePoint: the size of the code picks one to four bytes, the first carrying
// the top bits and the rest six bits apiece.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Skips an escape sequence starting at text[i] (the ESC), applying it when
// it sets colours.
void TakeEscape(std::string_view text, size_t& i, Pen& pen) {
  // Stepping over the ESC first means that i moves forward on every path, which the loop in
  // ParseCapture needs in order to end.
  ++i;
  if (i >= text.size()) return;
  if (text[i] != '[') {
    ++i;  // a two-byte sequence
    return;
  }
  // Parameters run up to a final byte between 0x40 and 0x7E. A sequence cut off by the end of the
  // text is dropped without touching the pen.
  size_t start = ++i;
  while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7E)) ++i;
  if (i >= text.size()) return;
  // A final m means colours and attributes; other sequences are skipped and leave no glyph on the
  // screen.
  if (text[i] == 'm') ApplySgr(text.substr(start, i - start), pen);
  ++i;
}

}  // namespace

unsigned char Cp437FromUnicode(char32_t glyph) {
  // The reverse table is built once, on the first call, from the same host function that
  // Cp437ToUtf8 uses, so the two directions agree.
  static const std::map<char32_t, unsigned char> kCodes = [] {
    std::map<char32_t, unsigned char> codes;
    for (int code = 255; code >= 1; --code)  // 0 and 32 both show as a blank: keep 32
      codes[host::Cp437ToUnicode(static_cast<uint8_t>(code))] = static_cast<unsigned char>(code);
    return codes;
  }();
  auto it = kCodes.find(glyph);
  // A '?' result may also stand for a real question mark; the cell's Glyph tells the two apart.
  return it == kCodes.end() ? '?' : it->second;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) AppendUtf8(out, host::Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

// Walks the capture once, with the pen holding the current state and row and column the 0-based
// place of the next glyph.
Screen ParseCapture(std::string_view captured, int columns, int rows) {
  Screen screen;
  screen.Columns = columns;
  screen.Rows = rows;
  // Cells start as default blanks, so short or absent rows read as padded with spaces in the
  // terminal's own colours.
  screen.Cells.assign(static_cast<size_t>(columns * rows), ScreenCell{});
  // The pen lives outside the loop and a newline does not reset it: attributes set on one row
  // still hold on the next until the capture changes them.
  Pen pen;
  int row = 0;
  int column = 0;
  size_t i = 0;
  while (i < captured.size() && row < rows) {
    char c = captured[i];
    if (c == '\n') {
      ++row;
      column = 0;
      ++i;
    } else if (c == '\x1B') {
      TakeEscape(captured, i, pen);
    } else if (c == '\x0E' || c == '\x0F') {
      pen.LineDrawing = c == '\x0E';
      ++i;
    } else {
      char32_t glyph = NextCodePoint(captured, i);
      if (pen.LineDrawing) glyph = AcsGlyph(glyph);
      // Glyphs past the right edge are decoded, so that i stays on character boundaries, but not
      // stored; otherwise they would land in the next row's cells.
      if (column < columns) {
        ScreenCell& cell = screen.Cells[static_cast<size_t>(row * columns + column)];
        cell.Glyph = glyph;
        cell.Character = Cp437FromUnicode(glyph);
        cell.Foreground = PcColor(pen.Foreground, pen.Bold);
        // Bold brightens the foreground alone, so the background is converted without it.
        cell.Background = PcColor(pen.Background, false);
        cell.Bold = pen.Bold;
        cell.Blink = pen.Blink;
        cell.Reverse = pen.Reverse;
      }
      ++column;
    }
  }
  return screen;
}

const ScreenCell& Screen::At(int column, int row) const {
  // Static, so that the returned reference stays valid after the call; a place off the screen
  // reads as a blank cell.
  static const ScreenCell kOutside{};
  if (column < 1 || column > Columns || row < 1 || row > Rows) return kOutside;
  return Cells[static_cast<size_t>((row - 1) * Columns + (column - 1))];
}

std::string Screen::Text(int column, int row, int length) const {
  std::string text;
  for (int c = column; c < column + length && c <= Columns; ++c) text.push_back(static_cast<char>(At(c, row).Character));
  return text;
}

std::string Screen::Row(int row) const { return Text(1, row, Columns); }

// Searches row by row, so a text that wraps from one row to the next is not found.
bool Screen::Contains(std::string_view text) const {
  for (int row = 1; row <= Rows; ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

std::string Screen::Dump() const {
  std::string out;
  for (int row = 1; row <= Rows; ++row) {
    out += row < 10 ? " " : "";
    out += std::to_string(row) + "|";
    // Dump shows the glyphs and not the PC codes, so a character outside code page 437 appears as
    // itself and not as '?'.
    for (int column = 1; column <= Columns; ++column) AppendUtf8(out, At(column, row).Glyph);
    out += "|\n";
  }
  return out;
}

}  // namespace e2e
