// How a display attribute (foreground bits 0-3, background bits 4-6, blink
// bit 7) looks on a terminal, by what the terminal can show:
//   - 16 colours: each PC colour is one of the terminal's 16 ANSI colours;
//   - 8 colours: the bright foregrounds 8-15 are their dark colour in bold;
//   - none (monochrome): a background other than black is reverse video,
//     a bright foreground bold.
// Blink is the terminal's blink everywhere.
//
// Every cell is drawn with a colour pair of its own colours, so that a
// black background stays black on a terminal whose background is white.
// Pairs are numbered background * 16 + foreground (16 colours) or
// background * 8 + foreground (8 colours); pair 0, black on black, is the
// one ncurses keeps for its default colours, which the backend sets to
// black on black.
#pragma once

#include <cstdint>

namespace host::terminal {

enum class ColorMode { Sixteen, Eight, Monochrome };

struct CellLook {
  int Pair = 0;          // colour pair; 0 in monochrome
  int Foreground = 0;    // ANSI colour number of the pair's foreground
  int Background = 0;    // ANSI colour number of the pair's background
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
};

// ANSI colour number (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white; 8-15 their bright forms) of a PC colour 0-15.
int AnsiColorOf(int pcColor);

CellLook LookOf(uint8_t attribute, ColorMode mode);

// Number of colour pairs a mode draws with (pair 0 included).
int PairsNeeded(ColorMode mode);

}  // namespace host::terminal
