// Tests of CountedText fields.
#include "store/counted_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CountedTextTest, WritingCutsToTheRoomAndZeroesTheRest) {
  struct Case { const char* text; std::vector<uint8_t> bytes; };
  const Case cases[] = {
      {"", {0, 0, 0, 0, 0}},
      {"AB", {2, 'A', 'B', 0, 0}},
      {"ABCD", {4, 'A', 'B', 'C', 'D'}},
      {"ABCDEF", {4, 'A', 'B', 'C', 'D'}},
  };
  for (const Case& c : cases) {
    // The 0xEE bytes make an unwritten remainder visible: for "AB" the last two must have turned
    // to zero.
    std::vector<uint8_t> field(5, 0xEE);
    store::WriteCountedText(field, c.text);
    EXPECT_EQ(field, c.bytes) << c.text;
  }
}

// A length of 200 over a room of 4 gives the 4 characters, and what stands beyond a shorter length
// stays out of the text.
TEST(CountedTextTest, ReadingClampsTheLengthAndIgnoresTheRest) {
  struct Case { std::vector<uint8_t> bytes; const char* text; };
  const Case cases[] = {
      {{2, 'A', 'B', 'x', 'y'}, "AB"},
      {{0, 'x', 'y', 'z', 'w'}, ""},
      {{200, 'A', 'B', 'C', 'D'}, "ABCD"},
  };
  for (const Case& c : cases) EXPECT_EQ(store::ReadCountedText(c.bytes), c.text);
  // Characters above 127 must pass through without a change of sign or value.
  const std::vector<uint8_t> upperHalf{2, 0xE9, 0xFF};
  EXPECT_EQ(store::ReadCountedText(upperHalf), "\xE9\xFF");
}

}  // namespace
