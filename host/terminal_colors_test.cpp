// Tests of the display attributes as terminal colours.
#include "host/terminal_colors.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "host/screen.h"

namespace host::terminal {
namespace {

struct LookCase {
  uint8_t Attribute;
  ColorMode Mode;
  CellLook Expected;
};

TEST(TerminalColors, AttributesLookAsOnThePc) {
  using M = ColorMode;
  const LookCase cases[] = {
      // yellow on black, the title text
      {0x0E, M::Sixteen, {14, 11, 0, false, false, false}},
      {0x0E, M::Eight, {6, 3, 0, true, false, false}},
      {0x0E, M::Monochrome, {0, 0, 0, true, false, false}},
      // yellow on red: PC red 4 is ANSI red 1
      {0x4E, M::Sixteen, {4 * 16 + 14, 11, 1, false, false, false}},
      {0x4E, M::Eight, {4 * 8 + 6, 3, 1, true, false, false}},
      // light grey on blue: PC blue 1 is ANSI blue 4
      {0x17, M::Sixteen, {1 * 16 + 7, 7, 4, false, false, false}},
      {0x17, M::Monochrome, {0, 0, 0, false, false, true}},
      // black on cyan, the line input
      {0x30, M::Sixteen, {3 * 16 + 0, 0, 6, false, false, false}},
      {0x30, M::Monochrome, {0, 0, 0, false, false, true}},
      // dark grey on black, the shadows: black in bold on 8 colours
      {0x08, M::Sixteen, {8, 8, 0, false, false, false}},
      {0x08, M::Eight, {0, 0, 0, true, false, false}},
      // brown, and white in blink on green
      {0x06, M::Sixteen, {6, 3, 0, false, false, false}},
      {0xAF, M::Sixteen, {2 * 16 + 15, 15, 2, false, true, false}},
      {0xAF, M::Monochrome, {0, 0, 0, true, true, true}},
  };
  for (const LookCase& c : cases) {
    CellLook look = LookOf(c.Attribute, c.Mode);
    SCOPED_TRACE(testing::Message() << "attribute " << int(c.Attribute) << " mode " << int(c.Mode));
    EXPECT_EQ(look.Pair, c.Expected.Pair);
    EXPECT_EQ(look.Foreground, c.Expected.Foreground);
    EXPECT_EQ(look.Background, c.Expected.Background);
    EXPECT_EQ(look.Bold, c.Expected.Bold);
    EXPECT_EQ(look.Blink, c.Expected.Blink);
    EXPECT_EQ(look.Reverse, c.Expected.Reverse);
  }
}

// Each pair is defined once from its colours: two attributes that share a
// pair must want the same colours, and every pair must exist.
TEST(TerminalColors, PairsAreWithinRangeAndUnambiguous) {
  for (ColorMode mode : {ColorMode::Sixteen, ColorMode::Eight}) {
    std::map<int, std::pair<int, int>> colorsOfPair;
    for (int attribute = 0; attribute < 256; ++attribute) {
      CellLook look = LookOf(static_cast<uint8_t>(attribute), mode);
      ASSERT_GE(look.Pair, 0);
      ASSERT_LT(look.Pair, PairsNeeded(mode));
      auto [it, added] = colorsOfPair.emplace(look.Pair, std::make_pair(look.Foreground, look.Background));
      EXPECT_EQ(it->second, std::make_pair(look.Foreground, look.Background)) << "attribute " << attribute;
    }
    EXPECT_EQ(static_cast<int>(colorsOfPair.size()), PairsNeeded(mode));
  }
}

}  // namespace
}  // namespace host::terminal
