// Display attributes as terminal colours.
#include "host/terminal_colors.h"

#include "host/screen.h"

namespace host::terminal {

// Splits an attribute into colours, flags and a pair number for the given mode, with the PC
// colours renumbered for ANSI on the way.
int AnsiColorOf(int pcColor) {
  // The PC numbers blue 1 and red 4; ANSI the other way round.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 3, the brightness, passes through: yellow 14 is kAnsi[6] = 3, plus 8, so 11.
  return kAnsi[pcColor & 7] + (pcColor & 8);
}

CellLook LookOf(uint8_t attribute, ColorMode mode) {
  int foreground = ForegroundOf(attribute);
  int background = BackgroundOf(attribute);
  CellLook look;
  look.Blink = BlinkOf(attribute);
  switch (mode) {
    case ColorMode::Sixteen:
      look.Foreground = AnsiColorOf(foreground);
      look.Background = AnsiColorOf(background);
      look.Pair = background * 16 + foreground;
      break;
    case ColorMode::Eight:
      look.Foreground = AnsiColorOf(foreground & 7);
      look.Background = AnsiColorOf(background);
      look.Bold = foreground >= 8;
      // Bold stays outside the pair, so 0x4E and 0x46 share pair 4 * 8 + 6 = 38.
      look.Pair = background * 8 + (foreground & 7);
      break;
    case ColorMode::Monochrome:
      look.Bold = foreground >= 8;
      look.Reverse = background != 0;
      break;
  }
  return look;
}

int PairsNeeded(ColorMode mode) {
  switch (mode) {
    // The highest pair is 7 * 16 + 15 = 127.
    case ColorMode::Sixteen: return 8 * 16;
    case ColorMode::Eight: return 8 * 8;
    case ColorMode::Monochrome: return 0;
  }
  return 0;
}

}  // namespace host::terminal
