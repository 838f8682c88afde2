// PC characters shown without Unicode.
#include "host/terminal_glyphs.h"

#include <array>
#include <string_view>

namespace host::terminal {
namespace {

// 179 .. 218: lines, corners, tees and crosses, single and double alike, by
// their letters in the VT100 line-drawing set.
constexpr std::string_view kBoxes = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(kBoxes.size() == 218 - 179 + 1);

// The letter of the VT100 line-drawing set (the terminal's ACS) that stands
// for a PC character when the locale cannot show Unicode; 0 for none.
constexpr std::array<char, 256> kAcsLetters = [] {
  std::array<char, 256> letter{};
  for (size_t i = 0; i < kBoxes.size(); ++i) letter[179 + i] = kBoxes[i];
  letter[176] = letter[177] = 'a';  // shades: checker board
  letter[178] = 'h';
  letter[219] = letter[221] = letter[222] = letter[254] = '0';  // blocks
  letter[220] = 's';  // lower half block: bottom scan line
  letter[223] = 'o';  // upper half block: top scan line
  letter[4] = '`';
  letter[7] = letter[249] = letter[250] = '~';
  letter[24] = letter[30] = '-';
  letter[25] = letter[31] = '.';
  letter[26] = letter[16] = '+';
  letter[27] = letter[17] = ',';
  letter[156] = '}';
  letter[227] = '{';
  letter[241] = 'g';
  letter[242] = 'z';
  letter[243] = 'y';
  letter[248] = 'f';
  return letter;
}();

// Plain ASCII for every PC character, for what the ACS does not cover.
constexpr std::array<char, 256> kAscii = [] {
  std::array<char, 256> ascii{};
  constexpr std::string_view kLow = " oov*++.ooomfdd*><|!PS_|^v><L-^v";
  constexpr std::string_view kAccented = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>";
  constexpr std::string_view kGreek = "aBGpSsutFOOd8fen=+><()/~o..vn2# ";
  static_assert(kLow.size() == 32 && kAccented.size() == 176 - 128 && kGreek.size() == 256 - 224);
  for (size_t i = 0; i < 256; ++i) ascii[i] = '#';
  for (size_t i = 0; i < kLow.size(); ++i) ascii[i] = kLow[i];
  for (size_t i = 32; i < 127; ++i) ascii[i] = static_cast<char>(i);
  ascii[127] = '^';
  for (size_t i = 0; i < kBoxes.size(); ++i) ascii[179 + i] = kBoxes[i] == 'q' ? '-' : kBoxes[i] == 'x' ? '|' : '+';
  for (size_t i = 0; i < kAccented.size(); ++i) ascii[128 + i] = kAccented[i];
  for (size_t i = 0; i < kGreek.size(); ++i) ascii[224 + i] = kGreek[i];
  return ascii;
}();

}  // namespace

FallbackGlyph FallbackOf(uint8_t code) { return {kAcsLetters[code], kAscii[code]}; }

}  // namespace host::terminal
