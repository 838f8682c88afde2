// Tests of the PC characters shown without Unicode.
#include "host/terminal_glyphs.h"

#include <gtest/gtest.h>

namespace host::terminal {
namespace {

// One code with both halves of its expected fallback: the ASCII character is compared even where a
// line-drawing letter exists, and a letter of 0 requires that there is none.
struct GlyphCase {
  uint8_t Code;
  char AcsLetter;
  char Ascii;
};

TEST(TerminalGlyphs, FallbacksLookLikeThePcCharacters) {
  // Code 205, a double line, is entry 205 - 179 = 26 of kBoxes, 'q', which gives '-' in ASCII; 176
  // is in none of the ASCII strings and keeps the default '#'.
  const GlyphCase cases[] = {
      {196, 'q', '-'}, {205, 'q', '-'}, {179, 'x', '|'}, {186, 'x', '|'},  // lines
      {218, 'l', '+'}, {201, 'l', '+'}, {191, 'k', '+'}, {187, 'k', '+'},  // corners
      {192, 'm', '+'}, {200, 'm', '+'}, {217, 'j', '+'}, {188, 'j', '+'},
      {195, 't', '+'}, {204, 't', '+'}, {180, 'u', '+'}, {185, 'u', '+'},  // tees
      {194, 'w', '+'}, {203, 'w', '+'}, {193, 'v', '+'}, {202, 'v', '+'},
      {197, 'n', '+'}, {206, 'n', '+'},                                    // crosses
      {176, 'a', '#'}, {219, '0', '#'}, {223, 'o', '#'}, {250, '~', '.'},
      {'A', 0, 'A'}, {'~', 0, '~'}, {' ', 0, ' '}, {0, 0, ' '}, {15, 0, '*'},
      {130, 0, 'e'}, {164, 0, 'n'}, {165, 0, 'N'}, {175, 0, '>'}, {224, 0, 'a'}, {253, 0, '2'}, {255, 0, ' '},
  };
  for (const GlyphCase& c : cases) {
    FallbackGlyph glyph = FallbackOf(c.Code);
    // The cast prints the code as a number, since a uint8_t would be streamed as a character;
    // EXPECT lets the remaining cases run after a mismatch.
    EXPECT_EQ(glyph.AcsLetter, c.AcsLetter) << "code " << int(c.Code);
    EXPECT_EQ(glyph.Ascii, c.Ascii) << "code " << int(c.Code);
  }
}

}  // namespace
}  // namespace host::terminal
