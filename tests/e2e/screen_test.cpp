// Tests of the reading of the terminal's screen.
#include "tests/e2e/screen.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

struct ColourCase {
  const char* Capture;
  int Foreground;
  int Background;
  bool Bold;
};

// The colours of the first cell, however the terminal was told them.
TEST(E2eScreen, ColoursBecomePcColours) {
  const ColourCase cases[] = {
      {"\x1B[93mX", 14, -1, false},               // 16-colour bright yellow
      {"\x1B[1;33mX", 14, -1, true},              // bold and yellow
      {"\x1B[33m\x1B[1mX", 14, -1, true},
      {"\x1B[33mX", 6, -1, false},                // ANSI yellow is PC brown
      {"\x1B[31;44mX", 4, 1, false},              // red on blue: the two swap numbers
      {"\x1B[1m\x1B[30m\x1B[40mX", 8, 0, true},   // dark grey in bold black
      {"\x1B[38;5;11m\x1B[48;5;2mX", 14, 2, false},
      {"\x1B[37m\x1B[40mX", 7, 0, false},
      {"\x1B[93m\x1B[0mX", -1, -1, false},
      {"\x1B[93m\x1B[39;49mX", -1, -1, false},
      {"\x1B[38;5;208mX", 208, -1, false},        // beyond the 16: stays a number
  };
  for (const ColourCase& c : cases) {
    Screen screen = ParseCapture(c.Capture, 80, 25);
    const ScreenCell& cell = screen.At(1, 1);
    EXPECT_EQ(cell.Foreground, c.Foreground) << testing::PrintToString(std::string(c.Capture));
    EXPECT_EQ(cell.Background, c.Background) << testing::PrintToString(std::string(c.Capture));
    EXPECT_EQ(cell.Bold, c.Bold) << testing::PrintToString(std::string(c.Capture));
  }
}

TEST(E2eScreen, AttributesCarryOverRowsAndRowsArePadded) {
  Screen screen = ParseCapture("\x1B[5;7;32mab\nc\x1B[0m\n\nd", 80, 25);
  EXPECT_TRUE(screen.At(1, 2).Blink);
  EXPECT_TRUE(screen.At(1, 2).Reverse);
  EXPECT_EQ(screen.At(1, 2).Foreground, 2);
  EXPECT_EQ(screen.At(1, 4).Character, 'd');
  EXPECT_FALSE(screen.At(1, 4).Blink);
  EXPECT_EQ(screen.Row(1), "ab" + std::string(78, ' '));
  EXPECT_EQ(screen.At(80, 25).Character, ' ');
  EXPECT_EQ(screen.At(80, 25).Foreground, -1);
}

TEST(E2eScreen, GlyphsBecomePcCodes) {
  // single line, light shade, full block, upper half block, middle dot,
  // then the same lines in the terminal's line-drawing set
  Screen screen = ParseCapture("\xE2\x94\x80\xE2\x96\x91\xE2\x96\x88\xE2\x96\x80\xC2\xB7\x0Eqx\x0Fq\xE2\x98\xBA\xF0\x9F\x98\x80", 80, 25);
  EXPECT_EQ(screen.Text(1, 1, 10), "\xC4\xB0\xDB\xDF\xFA\xC4\xB3q\x01?");
  EXPECT_EQ(Cp437ToUtf8("\xC4 \xFA"), "\xE2\x94\x80 \xC2\xB7");
  EXPECT_TRUE(screen.Contains("\xDB\xDF"));
  EXPECT_FALSE(screen.Contains("\xDF\xDB"));
}

}  // namespace
}  // namespace e2e
