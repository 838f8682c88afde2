// Tests of the key sequences of terminals.
#include "host/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/keys.h"

namespace host::terminal {
namespace {

// Decodes bytes as the backend does: sequences are completed while bytes
// may still follow, and what is left when the terminal goes quiet is
// decoded as it stands.
std::vector<int> DecodeAll(std::string_view bytes) {
  MouseButtons mouse;
  std::vector<int> keys;
  while (!bytes.empty()) {
    DecodedKey key = DecodeKey(bytes, false, mouse);
    if (key.Length == 0) key = DecodeKey(bytes, true, mouse);
    if (key.Length == 0 || key.Length > bytes.size()) {
      ADD_FAILURE() << "no progress";
      break;
    }
    if (key.Key != KeyNone) keys.push_back(key.Key);
    bytes.remove_prefix(key.Length);
  }
  return keys;
}

struct Sequence {
  std::string_view Bytes;
  int Key;
};

// The sequences of xterm, tmux/screen, rxvt and the Linux console.
constexpr Sequence kSequences[] = {
    {"\x1BOP", KeyF1}, {"\x1BOQ", KeyF2}, {"\x1BOR", KeyF3}, {"\x1BOS", KeyF4},
    {"\x1B[11~", KeyF1}, {"\x1B[12~", KeyF2}, {"\x1B[13~", KeyF3}, {"\x1B[14~", KeyF4},
    {"\x1B[[A", KeyF1}, {"\x1B[[B", KeyF2}, {"\x1B[[C", KeyF3}, {"\x1B[[D", KeyF4}, {"\x1B[[E", KeyF5},
    {"\x1B[15~", KeyF5}, {"\x1B[17~", KeyF6}, {"\x1B[18~", KeyF7}, {"\x1B[19~", KeyF8},
    {"\x1B[20~", KeyF9}, {"\x1B[21~", KeyF10}, {"\x1B[1;2P", KeyF1},
    {"\x1B[A", KeyUp}, {"\x1B[B", KeyDown}, {"\x1B[C", KeyRight}, {"\x1B[D", KeyLeft},
    {"\x1BOA", KeyUp}, {"\x1BOB", KeyDown}, {"\x1BOC", KeyRight}, {"\x1BOD", KeyLeft},
    {"\x1B[H", KeyHome}, {"\x1BOH", KeyHome}, {"\x1B[1~", KeyHome}, {"\x1B[7~", KeyHome},
    {"\x1B[F", KeyEnd}, {"\x1BOF", KeyEnd}, {"\x1B[4~", KeyEnd}, {"\x1B[8~", KeyEnd},
    {"\x1B[5~", KeyPgUp}, {"\x1B[6~", KeyPgDn}, {"\x1B[2~", KeyIns}, {"\x1B[3~", KeyDel},
    {"\x1B[Z", KeyShiftTab}, {"\x1B\t", KeyShiftTab},
    {"\x1B[1;5D", KeyCtrlLeft}, {"\x1B[1;5C", KeyCtrlRight}, {"\x1B[5D", KeyCtrlLeft},
    {"\x1B[5C", KeyCtrlRight}, {"\x1BOd", KeyCtrlLeft}, {"\x1BOc", KeyCtrlRight},
    {"\x1B[1;6D", KeyCtrlLeft}, {"\x1B[1;2D", KeyLeft}, {"\x1B[1;3C", KeyRight}, {"\x1B[d", KeyLeft},
    {"\x1B[5^", KeyPgUp}, {"\x1B[3$", KeyDel}, {"\x1B[1;5A", KeyUp},
    {"\x1BOM", KeyEnter},
    {"\x1Bx", KeyAltX}, {"\x1BX", KeyAltX}, {"\x1B" "d", KeyAltD}, {"\x1B" "e", KeyAltE},
    {"\x1B" "1", KeyF1}, {"\x1B" "5", KeyF5}, {"\x1B" "9", KeyF9}, {"\x1B" "0", KeyF10},
};

TEST(TerminalKeys, SequencesGiveTheirKeys) {
  for (const Sequence& s : kSequences) {
    EXPECT_EQ(DecodeAll(s.Bytes), std::vector<int>{s.Key}) << testing::PrintToString(std::string(s.Bytes));
  }
}

// A sequence can arrive in pieces: no prefix of it may be taken for keys
// while more bytes may follow.
TEST(TerminalKeys, ASequenceCutInPiecesWaitsForTheRest) {
  for (const Sequence& s : kSequences) {
    MouseButtons mouse;
    for (size_t length = 1; length < s.Bytes.size(); ++length) {
      EXPECT_EQ(DecodeKey(s.Bytes.substr(0, length), false, mouse).Length, 0u)
          << testing::PrintToString(std::string(s.Bytes)) << " cut after " << length;
    }
    DecodedKey whole = DecodeKey(s.Bytes, false, mouse);
    EXPECT_EQ(whole.Key, s.Key);
    EXPECT_EQ(whole.Length, s.Bytes.size());
  }
}

struct Typing {
  std::string_view Bytes;
  std::vector<int> Keys;
};

TEST(TerminalKeys, CharactersEscAndNoise) {
  const Typing cases[] = {
      {"aZ~ ", {'a', 'Z', '~', ' '}},
      {"\r", {KeyEnter}},
      {"\n", {KeyEnter}},
      {"\x7F", {KeyBackspace}},
      {"\x08", {KeyBackspace}},
      {"\t", {KeyTab}},
      {"\x03\x1A\x13", {3, 26, 19}},               // Ctrl-C, Ctrl-Z, Ctrl-S are keys
      {std::string_view("\0", 1), {}},             // Ctrl-Space
      {"\x1B", {KeyEsc}},
      {"\x1B\x1B", {KeyEsc, KeyEsc}},
      {"\x1B\x1B[A", {KeyEsc, KeyUp}},
      {"\x1B\r", {KeyEsc, KeyEnter}},
      {"\x1B[", {KeyEsc, '['}},                    // Alt-[ cut short
      {"\x1BO", {KeyAltO}},
      {"ab\x1B[Ac", {'a', 'b', KeyUp, 'c'}},
      {"\x1B[24~\x1B[I\x1B[?1;2c", {}},            // F12, focus, device answer
      {"\x1B[200~x\x1B[201~", {'x'}},              // bracketed paste marks
  };
  for (const Typing& t : cases)
    EXPECT_EQ(DecodeAll(t.Bytes), t.Keys) << testing::PrintToString(std::string(t.Bytes));
}

// UTF-8 characters: those of the PC set are the keys of their PC codes,
// any other, and bytes that are no UTF-8, the foreign character.
TEST(TerminalKeys, CharactersBeyondAsciiAreThoseOfThePcSetOrForeign) {
  const Typing cases[] = {
      {"\xC3\xBC", {PcCharacterKey(129)}},                     // ü
      {"\xC3\xA9\xC2\xA3", {PcCharacterKey(130), PcCharacterKey(156)}},  // é £
      {"\xC3\x9F\xE2\x96\x91\xC2\xA0", {PcCharacterKey(225), PcCharacterKey(176), PcCharacterKey(255)}},  // ß ░ nbsp
      {"a\xE2\x82\xAC" "b", {'a', KeyForeignCharacter, 'b'}},  // €
      {"\xF0\x9F\x98\x80", {KeyForeignCharacter}},            // an emoji
      {"\xE2\x98\xBA", {KeyForeignCharacter}},                 // the glyph of code 1 is no character key
      {"\xFFx", {KeyForeignCharacter, 'x'}},
      {"\xBCx", {KeyForeignCharacter, 'x'}},                     // a continuation byte alone
      {"\xC3x", {KeyForeignCharacter, 'x'}},                     // cut short by an ASCII byte
      {"\xC3", {KeyForeignCharacter}},                           // cut short by the quiet terminal
  };
  for (const Typing& t : cases)
    EXPECT_EQ(DecodeAll(t.Bytes), t.Keys) << testing::PrintToString(std::string(t.Bytes));
  MouseButtons mouse;
  EXPECT_EQ(DecodeKey("\xE2\x96", false, mouse).Length, 0u) << "the rest of the character may follow";
}

TEST(TerminalKeys, MouseClicksAndWheel) {
  const Typing cases[] = {
      {"\x1B[<0;10;5M\x1B[<0;10;5m", {KeyLeftButton}},
      {"\x1B[<2;1;1M\x1B[<2;1;1m", {KeyRightButton}},
      {"\x1B[<16;1;1M\x1B[<16;1;1m", {KeyLeftButton}},  // with Ctrl held
      {"\x1B[<0;1;1M\x1B[<2;1;1M\x1B[<0;1;1m\x1B[<2;1;1m", {KeyBothButtons}},
      {"\x1B[<2;1;1M\x1B[<0;1;1M\x1B[<0;1;1m\x1B[<2;1;1m", {KeyBothButtons}},
      {"\x1B[<1;1;1M\x1B[<1;1;1m", {KeyBothButtons}},   // the middle button
      {"\x1B[<64;1;1M", {KeyMouseUp}},
      {"\x1B[<65;1;1M", {KeyMouseDown}},
      {"\x1B[<32;3;3M\x1B[<35;4;4M", {}},               // motion
      {"\x1B[<0;1;1m", {}},                             // a release without a press
      {"\x1B[M !!\x1B[M#!!", {KeyLeftButton}},
      {"\x1B[M\"!!\x1B[M#!!", {KeyRightButton}},
      {"\x1B[M \xE0!\x1B[M#\xE0!", {KeyLeftButton}},    // far columns as bytes above 127
      {"\x1B[M`!!\x1B[Ma!!", {KeyMouseUp, KeyMouseDown}},
      {"\x1B[<0;1;1M\x1B[<0;1;1mx", {KeyLeftButton, 'x'}},
  };
  for (const Typing& t : cases)
    EXPECT_EQ(DecodeAll(t.Bytes), t.Keys) << testing::PrintToString(std::string(t.Bytes));
}

TEST(TerminalKeys, AClickCarriesWhereTheButtonCameUp) {
  struct Click {
    std::string_view Bytes;  // the press, then the release
    int Column, Row;
  };
  const Click cases[] = {
      {"\x1B[<0;10;5M\x1B[<0;12;7m", 12, 7},
      {"\x1B[<0;200;60M\x1B[<0;200;60m", 200, 60},
      {"\x1B[M !!\x1B[M#$%", 4, 5},
  };
  for (const Click& c : cases) {
    MouseButtons mouse;
    DecodedKey press = DecodeKey(c.Bytes, true, mouse);
    DecodedKey release = DecodeKey(c.Bytes.substr(press.Length), true, mouse);
    EXPECT_EQ(release.Key, KeyLeftButton);
    EXPECT_EQ(release.Column, c.Column);
    EXPECT_EQ(release.Row, c.Row);
  }
}

TEST(TerminalKeys, TooLongASequenceIsDropped) {
  std::string noise = "\x1B[" + std::string(100, '1') + "~x";
  EXPECT_EQ(DecodeAll(noise), std::vector<int>{'x'});
}

}  // namespace
}  // namespace host::terminal
